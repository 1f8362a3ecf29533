/*
 * Splits, joins, compares and shortens paths by their bytes. The functions that need a separator
 * go through the two finders, which pick the rule for PC paths or for instrument paths from the
 * start of the text. A caller that cuts a path must therefore keep its beginning, or the rest may
 * be searched by the other rule.
 */
#include "data-exchange/application/fileutil/PathNames.h"

#include "platform/text/FileNameCase.h"
#include "platform/text/Gbk.h"
#include "platform/text/NameSeparators.h"

namespace fileutil {

namespace {

// "C:\Data" has its colon at index 1; in "COM3: OstraE" it stands at 4, so that one is an
// instrument path.
bool isPcPath(const std::string& path) { return (path.size() >= 2 && path[1] == ':') || (!path.empty() && path[0] == '/'); }

}  // namespace

std::size_t PathFindSeparator(const std::string& path, std::size_t partStart) {
  return isPcPath(path) ? platform::text::findNameSeparator(path, partStart)
                        : platform::text::gbkFindFirstOf(path, "\\", partStart);
}

std::size_t PathFindLastSeparator(const std::string& path) {
  return isPcPath(path) ? platform::text::findLastNameSeparator(path) : platform::text::gbkFindLastOf(path, "\\");
}

bool PathEndsInSeparator(const std::string& path) {
  // Without the empty test, size() - 1 would wrap to npos and equal the "not found" result, giving
  // true for "".
  return !path.empty() && PathFindLastSeparator(path) == path.size() - 1;
}

std::string PathWithBackslash(std::string path) {
  if (!PathEndsInSeparator(path)) path += '\\';
  return path;
}

// Strips repeated separators too: "C:\out\\" becomes "C:\out". The size tests keep a lone
// separator and the one of "C:\".
std::string PathWithoutBackslash(std::string path) {
  while (PathEndsInSeparator(path) && path.size() > 1 && !(path.size() == 3 && path[1] == ':')) path.pop_back();
  return path;
}

std::string PathFileName(const std::string& path) {
  const std::size_t slash = PathFindLastSeparator(path);
  return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

std::string PathFolder(const std::string& path) {
  const std::size_t slash = PathFindLastSeparator(path);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string PathExtension(const std::string& path) {
  const long long n = static_cast<long long>(path.size());
  // A plain byte search will do: the dot, 0x2E, is never the second byte of a GBK character.
  const std::size_t dotPos = path.rfind('.');
  const long long d = dotPos == std::string::npos ? -1 : static_cast<long long>(dotPos);
  // The dot must be among the last four bytes: "survey.txt" has 6 against 10 - 4 and gives "txt",
  // "job.tesk" has 3 against 8 - 4 and gives "".
  if (d < n - 4) return {};
  return path.substr(static_cast<std::size_t>(d + 1), 3);
}

bool MatchExtension(const std::string& name, const std::string& extension) {
  if (extension == "*") return true;
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) return false;
  return platform::text::fileNamesEqualNoCase(name.substr(dot + 1), extension);
}

std::string ShortenPath(const std::string& path, int maximum) {
  if (static_cast<long long>(path.size()) <= maximum) return path;
  std::string work = path;
  std::string tail;
  if (PathEndsInSeparator(work)) {
    // Taken off so that a folder's own name counts as the last part, and put back at the end.
    tail = work.substr(work.size() - 1);
    work.pop_back();
  }
  const std::size_t slash = PathFindLastSeparator(work);
  const std::string name = slash == std::string::npos ? work : work.substr(slash + 1);
  // The 5 is the length of "\...\". For "C:\Data\Jobs\survey.txt" and 22 this is 22 - 10 - 5 = 7;
  // of the separators at 2, 7 and 12 only 2 lies below it, giving "C:\...\survey.txt". Staying
  // strictly below leaves room for the tail. The name is never cut, so a long one can exceed
  // maximum.
  const long long headCount = static_cast<long long>(maximum) - static_cast<long long>(name.size()) - 5;
  // The head is cut at a separator at or before headCount bytes, never inside a character.
  std::size_t headSlash = std::string::npos;
  for (std::size_t at = PathFindSeparator(work); at != std::string::npos && static_cast<long long>(at) < headCount;
       at = PathFindSeparator(work, at + 1))
    headSlash = at;
  const std::string head = headSlash == std::string::npos ? std::string() : work.substr(0, headSlash);
  return head + "\\...\\" + name + tail;
}

}  // namespace fileutil
