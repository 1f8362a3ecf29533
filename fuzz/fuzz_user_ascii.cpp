// User-defined ASCII point files read with several templates (separated, merged, fixed,
// with a keyword and skipped lines) and in the import wizard's pieces (the same lines as
// the library's), and template blocks from the project database: a block that restores
// stores again and restores to the same record.

#include "fuzz/FuzzWorkspace.h"
#include "maker/txq002/UserAsciiFile.h"
#include "maker/txq002/UserAsciiLines.h"
#include "maker/txq002/UserAsciiReader.h"

#include <cstring>
#include <vector>

namespace {

using namespace UserAsciiFile;

// Builds the three templates that every input is read with. They differ in format, in how columns
// are placed and in whether lines are skipped.
std::vector<_USERDEFTEMPLATE> templates() {
  // With separators the second number is the column's place in the line, 0 to 4, and the third
  // stays 0.
  const std::vector<_COLUMN> columns = {
      {kFieldPointNumber, 0, 0}, {kFieldX, 1, 0}, {kFieldY, 2, 0}, {kFieldH, 3, 0}, {kFieldCode, 4, 0}};
  _USERDEFTEMPLATE separated;
  std::strcpy(separated.separators, "\t;, ");
  separated.columns = columns;
  // Copied after separators and columns are set, so the merged template inherits both and changes
  // only what follows.
  _USERDEFTEMPLATE merged = separated;
  merged.format = kFormatMerged;
  std::strcpy(merged.keyword, "PT");
  merged.skipAtStart = 1;
  merged.skipAtEnd = 2;
  _USERDEFTEMPLATE fixed;
  fixed.format = kFormatFixed;
  // Here the numbers are start and width, and the first columns adjoin: 0 + 4 = 4, 4 + 12 = 16, 16
  // + 12 = 28.
  fixed.columns = {{kFieldPointNumber, 0, 4}, {kFieldX, 4, 12}, {kFieldY, 16, 12}, {kFieldH, 28, 0}, {kFieldCode, 60, 3}};
  return {separated, merged, fixed};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<_USERDEFTEMPLATE> kTemplates = templates();
  const std::string path = fuzz::writeInput("input.txt", data, size);
  // One object serves all templates in turn, so a read also follows whatever the previous template
  // left in it.
  std::unique_ptr<IUserAsciiFile> file = GetIUserAsciiFile();
  for (const _USERDEFTEMPLATE& record : kTemplates) {
    file->SetTemplate(&record);
    if (file->ReadFile(path.c_str()) != kReadOk) continue;
    file->BeginRows();
    for (int i = 0; i < file->GetRowCount(0); ++i) {
      const _ROW* row = file->GetRow(i);
      // Must precede the next two checks, which dereference row and point.
      fuzz::require(row != nullptr && row->point != nullptr, "every counted row is there");
      fuzz::require(std::strlen(row->point->pointNumber) <= 16, "point numbers stay within 16 bytes");
      fuzz::require((row->point->mask & kMaskPointNumber) != 0, "every row is a point");
    }
    file->EndRows();
  }

  std::vector<std::string> lines;
  // The lines are compared only if splitting in pieces succeeds; a refusal is accepted.
  if (UserAsciiFile::SplitFileLinesInPieces(fuzz::asText(data, size), 64, lines))
    fuzz::require(lines == UserAsciiFile::SplitFileLines(fuzz::asText(data, size)), "the wizard's lines are the library's");

  _USERDEFTEMPLATE restored;
  if (!IUserAsciiFile::RestoreUserDefTemplate(data, size, &restored)) return 0;
  std::string block;
  IUserAsciiFile::StoreUserDefTemplate(restored, block);
  _USERDEFTEMPLATE again;
  // The records are compared, not the bytes, so the stored block may differ from the input. The
  // comparison is reached only if the second restore succeeds.
  fuzz::require(IUserAsciiFile::RestoreUserDefTemplate(block.data(), block.size(), &again) && again == restored,
                "a restored template stores and restores to itself");
  // Parses the input with the template restored from those same bytes, which reaches column
  // layouts the three fixed templates don't have. The result is not checked; the call only has to
  // return.
  ParseRows(fuzz::asText(data, size), restored);
  return 0;
}
