// ClcConvertFileTesk: an older code list (.cde) rewritten as 8-character Tesk records.

#include "codelist/library/conversion/ClcConverter.h"

#include "codelist/library/conversion/ClcFailure.h"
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

constexpr const char* kNoCode = "it holds no code";

bool isBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

int ClcConvertFileTesk(const char* cdePath, const char* teskPath, const char*, int flags) {
  if (!cdePath || !teskPath) return ClcMissingArgument;
  if (!(flags & ClcCodelist)) return ClcWrongData;
  if (!detail::eachPathNamesOneFile({cdePath, teskPath})) return ClcFailed;
  std::string text;
  if (const platform::fs::Result read = platform::fs::readFile(detail::nativePath(cdePath), text, kMaxCdeBytes); !read)
    return detail::failWith(ClcFailed, read.error);
  // An empty file is no code list: nothing is written.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos)
    return detail::failWith(ClcFailed, detail::cannot("read", cdePath, kNoCode));
  platform::fs::AtomicFile out(detail::nativePath(teskPath), platform::fs::intoFolder({detail::nativePath(cdePath)}));
  if (!out.isOpen()) return detail::failWith(ClcFailed, out.error());
  const std::vector<std::string_view> lines = detail::textLines(text);
  int result = ClcOk;
  bool anyRecord = false;
  std::size_t first = kHeaderLines;
  for (; first + kGroupLines <= lines.size(); first += kGroupLines) {
    if (detail::stopRequested()) return ClcStopped;
    std::size_t words = kGroupLines;
    while (words > 0 && !lines[first + words - 1].empty() && lines[first + words - 1].front() == '-') --words;
    std::string line;
    bool cut = false;
    for (std::size_t i = 0; i < words; ++i)
      line += detail::codeWord(static_cast<unsigned>(i + 1), detail::wordValue(lines[first + i], true, cut));
    if (cut) result = ClcValuesCut;
    if (!isBlank(line)) anyRecord = true;
    if (const platform::fs::Result written = out.write(line + "\r\n"); !written)
      return detail::failWith(ClcFailed, written.error);
  }
  // A group cut short by the end of the file is a truncated file; blank lines at the end are not.
  for (std::size_t i = first; i < lines.size(); ++i)
    if (!isBlank(lines[i]))
      return detail::failWith(ClcFailed, detail::cannot("read", cdePath,
                                                        "the code at line " + std::to_string(first + 1) +
                                                            " ends before its " + std::to_string(kGroupLines) + " lines"));
  // A header without a single group (or a short one) is no code list either.
  if (!anyRecord) return detail::failWith(ClcFailed, detail::cannot("read", cdePath, kNoCode));
  const platform::fs::Result committed = out.commit();
  return committed ? result : detail::failWith(ClcCloseFailed, committed.error);
}

}  // namespace clc
