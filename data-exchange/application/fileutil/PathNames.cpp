#include "data-exchange/application/fileutil/PathNames.h"

#include "platform/text/FileNameCase.h"

namespace fileutil {

std::string PathFileName(const std::string& path) {
  const std::size_t slash = path.rfind('\\');
  return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

std::string PathFolder(const std::string& path) {
  const std::size_t slash = path.rfind('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string PathExtension(const std::string& path) {
  const long long n = static_cast<long long>(path.size());
  const std::size_t dotPos = path.rfind('.');
  const long long d = dotPos == std::string::npos ? -1 : static_cast<long long>(dotPos);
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
  if (!work.empty() && work.back() == '\\') {
    tail = "\\";
    work.pop_back();
  }
  const std::size_t slash = work.rfind('\\');
  const std::string name = slash == std::string::npos ? work : work.substr(slash + 1);
  const long long headCount = static_cast<long long>(maximum) - static_cast<long long>(name.size()) - 5;
  std::string head = headCount > 0 ? work.substr(0, static_cast<std::size_t>(headCount)) : std::string();
  const std::size_t headSlash = head.rfind('\\');
  head = headSlash == std::string::npos ? std::string() : head.substr(0, headSlash);
  return head + "\\...\\" + name + tail;
}

}  // namespace fileutil
