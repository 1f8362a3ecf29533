/*
 * Assembles the preview by walking the template for output definitions and applications, while
 * PreviewBuilder turns each block id into sample text taken from the document's format. Everything
 * is appended to one string in file order. The strings of a definition share the list of pending
 * applications: each one strikes out those it names, and the default string gets the rest, so it
 * has to come after them.
 */
#include "format/editor/ExportPreview.h"

#include <vector>

#include "format/editor/BlockIds.h"
#include "format/engine/DocFormat.h"
#include "format/engine/FormatTemplate.h"
#include "format/engine/Utility.h"

namespace dralo {

namespace {

constexpr std::size_t kApplicationDigits = 3;

class PreviewBuilder {
 public:
  PreviewBuilder(format::CDocFormat& format) : format_(format) {}

  // The string's text when it has one.
  bool Describe(int blockId, std::string& text, std::string& codes, std::string& applications) const {
    // False when the lookup fails or the text is empty, so callers can treat an unknown block and
    // a blank one alike.
    return format_.DescribeFormatString(blockId, text, codes, applications, nullptr) && !text.empty();
  }
  std::string Sample(const std::string& text, const std::string& codes) {
    return format_.ParseFormatString(text, codes) + "\n";
  }
  // An absent string gives an empty result, while a present one ends in a line break and is
  // therefore never empty. AppendString relies on this to tell whether a header exists.
  std::string SampleOf(int blockId) {
    std::string text, codes, applications;
    return Describe(blockId, text, codes, applications) ? Sample(text, codes) : std::string();
  }

  // One string of a definition: its records under each application header it names, or
  // under the block header, or alone when neither exists.
  void AppendString(const std::string& records, const std::string& applications, int definition,
                    std::vector<std::string>& pending, std::string& out) {
    // With applications "001002", a header only for 001 and no block header, the output is header
    // 001 and the records; 002 adds nothing. With a block header, the application headers come
    // first and the records follow once, under the block header.
    const std::string blockHeader = SampleOf(blockid::blockHeader(definition));
    bool covered = false;
    // Codes are read three digits at a time, and a shorter remainder at the end is ignored.
    for (std::size_t at = 0; at + kApplicationDigits <= applications.size(); at += kApplicationDigits) {
      const std::string application = applications.substr(at, kApplicationDigits);
      // Struck out before the header is looked up, so an application without a header still counts
      // as named and does not fall to the default string.
      std::erase(pending, application);
      const std::string header =
          SampleOf(blockid::applicationHeader(static_cast<int>(CUtility::StringToLong(application))));
      if (header.empty()) continue;
      covered = true;
      out += header;
      if (blockHeader.empty()) out += records;
    }
    if (!blockHeader.empty()) {
      covered = true;
      out += blockHeader + records;
    }
    if (!covered) out += records;
  }

  std::string Records(const std::string& text, const std::string& codes) {
    const std::string sample = Sample(text, codes);
    std::string records;
    for (int i = 0; i < kSampleRecords; ++i) records += sample;
    return records;
  }

 private:
  format::CDocFormat& format_;
};

// The codes need the same three-digit form as in the strings' application lists, because
// AppendString removes them by exact comparison.
std::vector<std::string> AllApplications(format::CFormatTemplate& formatTemplate) {
  std::vector<std::string> applications;
  for (format::CFTAppl* application = formatTemplate.GetFirstApplication(); application;
       application = formatTemplate.GetNextApplication())
    applications.push_back(CUtility::IntToString(application->GetId(), kApplicationDigits));
  return applications;
}

}  // namespace

std::string BuildExportPreview(format::CDocFormat& format, format::CFormatTemplate& formatTemplate) {
  PreviewBuilder builder(format);
  std::string out = builder.SampleOf(blockid::kFileHeader);

  std::vector<format::CFTFormat*> definitions;
  for (format::CFTExportFormat* definition = formatTemplate.GetFirstExportFormat(); definition;
       definition = formatTemplate.GetNextExportFormat())
    definitions.push_back(definition);

  for (format::CFTFormat* definition : definitions) {
    const int number = definition->GetBlockType();
    // The list starts full for each definition, so naming an application in one has no effect on
    // the next.
    std::vector<std::string> pending = AllApplications(formatTemplate);
    for (int i = 1; i <= definition->GetStrCount(); ++i) {
      std::string text, codes, applications;
      if (!builder.Describe(blockid::outputString(number, i), text, codes, applications)) continue;
      builder.AppendString(builder.Records(text, codes), applications, number, pending, out);
    }
    std::string text, codes, applications;
    if (builder.Describe(blockid::defaultOutput(number), text, codes, applications)) {
      // The codes are joined into a separate string because AppendString erases from pending while
      // it reads them. If none are left, the default string still appears, under the block header
      // or alone.
      std::string pendingCodes;
      for (const std::string& application : pending) pendingCodes += application;
      builder.AppendString(builder.Records(text, codes), pendingCodes, number, pending, out);
    }
  }
  out += builder.SampleOf(blockid::kFileFooter);
  return out;
}

}  // namespace dralo
