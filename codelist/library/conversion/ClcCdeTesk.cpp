// ClcConvertFileTesk: an older code list (.cde) rewritten as 8-character Tesk records.

#include "codelist/library/conversion/ClcConverter.h"

#include "codelist/library/conversion/ClcSupport.h"
#include "platform/fs/AtomicSave.h"

#include <string>
#include <string_view>
#include <vector>

namespace clc {
namespace {

constexpr std::size_t kHeaderLines = 7;
constexpr std::size_t kGroupLines = 6;
constexpr std::size_t kMaxCdeBytes = std::size_t{16} << 20;

bool isBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

int ClcConvertFileTesk(const char* cdePath, const char* teskPath, const char*, int flags) {
  if (!cdePath || !teskPath) return ClcMissingArgument;
  if (!(flags & ClcCodelist)) return ClcWrongData;
  std::string text;
  if (!platform::fs::readFile(detail::nativePath(cdePath), text, kMaxCdeBytes)) return ClcFailed;
  // An empty file is no code list: nothing is written and the caller names the file.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return ClcFailed;
  platform::fs::AtomicFile out(detail::nativePath(teskPath), platform::fs::intoFolder({detail::nativePath(cdePath)}));
  if (!out.isOpen()) return ClcFailed;
  const std::vector<std::string_view> lines = detail::textLines(text);
  int result = ClcOk;
  bool anyRecord = false;
  std::size_t first = kHeaderLines;
  for (; first + kGroupLines <= lines.size(); first += kGroupLines) {
    std::size_t words = kGroupLines;
    while (words > 0 && !lines[first + words - 1].empty() && lines[first + words - 1].front() == '-') --words;
    std::string line;
    bool cut = false;
    for (std::size_t i = 0; i < words; ++i)
      line += detail::codeWord(static_cast<unsigned>(i + 1), detail::wordValue(lines[first + i], true, cut));
    if (cut) result = ClcValuesCut;
    if (!isBlank(line)) anyRecord = true;
    if (!out.write(line + "\r\n")) return ClcFailed;
  }
  // A group cut short by the end of the file is a truncated file; blank lines at the end are not.
  for (std::size_t i = first; i < lines.size(); ++i)
    if (!isBlank(lines[i])) return ClcFailed;
  // A header without a single group (or a short one) is no code list either.
  if (!anyRecord) return ClcFailed;
  return out.commit() ? result : ClcCloseFailed;
}

}  // namespace clc
