// ClcImportCdeCodelist: 8-character Tesk code-list records (as made from an older code
// list) read into a new code-list database: the first word of a line is a code, the
// following ones its attributes "Info1" to "Info9", each in its own slot.

#include "codelist/library/conversion/ClcConverter.h"

#include "codelist/library/conversion/ClcFailure.h"
#include "codelist/library/conversion/ClcSupport.h"
#include "maker/tarn025/Tarn025.h"
#include "platform/fs/AtomicSave.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace clc {
namespace {

constexpr std::size_t kWordSize = 16;
constexpr std::size_t kMaxTeskBytes = std::size_t{16} << 20;
constexpr std::size_t kMaxInfo = 9;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The values of a line's words ("41....+" and 8 characters, a blank between words);
// false when the line is not made of such words.
bool wordValues(std::string_view line, std::vector<std::string>& values) {
  values.clear();
  for (std::size_t pos = 0; pos < line.size(); pos += kWordSize) {
    const std::string_view word = line.substr(pos, kWordSize);
    if (word.size() < kWordSize - 1 || !isDigit(word[0]) || !isDigit(word[1]) || (word[6] != '+' && word[6] != '-') ||
        (word.size() == kWordSize && word[15] != ' '))
      return false;
    values.emplace_back(word.substr(7, 8));
  }
  return true;
}

// Leading blanks and zeros dropped; a value of zeros alone stays "0".
std::string slotValue(const std::string& value) {
  const std::size_t start = value.find_first_not_of(" 0");
  if (start != std::string::npos) return value.substr(start);
  return value.find('0') != std::string::npos ? "0" : std::string();
}

}  // namespace

int ClcImportCdeCodelist(const char* teskPath, const char* crfPath, const char*, int flags) {
  if (!teskPath || !crfPath) return ClcMissingArgument;
  if (!(flags & ClcCodelist)) return ClcWrongData;
  if (!detail::eachPathNamesOneFile({teskPath, crfPath})) return ClcFailed;
  std::string text;
  if (const platform::fs::Result read = platform::fs::readFile(detail::nativePath(teskPath), text, kMaxTeskBytes); !read)
    return detail::failWith(ClcFailed, read.error);
  // Records without a single code make no code list: the target stays as it was.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos)
    return detail::failWith(ClcFailed, detail::cannot("read", teskPath, "it holds no code"));
  detail::NewCodelistFile target(detail::nativePath(crfPath), {detail::nativePath(teskPath)});
  if (!target.open(5000)) return ClcFailed;
  int result = ClcOk;
  std::vector<std::string> values;
  std::size_t lineNumber = 0;
  for (std::string_view line : detail::textLines(text)) {
    ++lineNumber;
    if (detail::stopRequested()) return ClcStopped;
    if (line.empty()) continue;
    if (!wordValues(line, values))
      return detail::failWith(ClcFailed, detail::cannot("read", teskPath,
                                                        "line " + std::to_string(lineNumber) + " is no record of 8-character words"));
    const std::string codeText = slotValue(values[0]);
    if (codeText.empty()) {
      result = ClcValuesCut;  // a line without a code: its values cannot be kept
      continue;
    }
    _TRN_THEMCODE code{};
    std::memcpy(code.code, codeText.data(), codeText.size());
    code.objectType = 4;
    const short added = TRN_Add(target.handle(), &code);
    if (added == TRN_EXISTS) continue;
    if (added != TRN_OK) {
      target.noteWriteFailure(added);
      return ClcFailed;
    }
    if (values.size() - 1 > kMaxInfo) result = ClcValuesCut;
    for (std::size_t slot = 1; slot < values.size() && slot <= kMaxInfo; ++slot) {
      const std::string value = slotValue(values[slot]);
      _TRN_ATTRIB attribute{};
      attribute.codeId = code.id;
      const std::string name = "Info" + std::to_string(slot);
      std::memcpy(attribute.name, name.data(), name.size());
      attribute.valueType = 1;
      if (!value.empty()) {
        std::memcpy(attribute.text, value.data(), value.size());
        attribute.flags = 0x08;
        attribute.defaultValue = 1.0;  // the record's mark of a default kept as text
      }
      const short status = TRN_Add(target.handle(), &attribute);
      if (status != TRN_OK && status != TRN_EXISTS) {
        target.noteWriteFailure(status);
        return ClcFailed;
      }
    }
  }
  return target.finish() ? result : ClcCloseFailed;
}

}  // namespace clc
