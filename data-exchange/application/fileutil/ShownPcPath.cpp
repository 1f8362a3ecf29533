#include "data-exchange/application/fileutil/ShownPcPath.h"

#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/application/fileutil/PcFile.h"
#include "platform/text/ShownName.h"

#include <sys/stat.h>

#include <vector>

namespace fileutil {
namespace {

// The parts of a path between its separators, the separators kept after them.
std::vector<std::string> partsOf(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = PathFindSeparator(path); at != std::string::npos; at = PathFindSeparator(path, start)) {
    parts.push_back(path.substr(start, at + 1 - start));
    start = at + 1;
  }
  if (start < path.size()) parts.push_back(path.substr(start));
  return parts;
}

// A part (its separator kept) as it reads in the folder `folder` (a drive path, the parts
// before it): marked where its UTF-8 twin stands beside it.
std::string shownPart(const std::string& folder, const std::string& part) {
  const bool separated = PathEndsInSeparator(part);
  const std::string name = separated ? part.substr(0, part.size() - 1) : part;
  const std::string native = folder.empty() ? std::string() : NativePcPath(folder);
  const auto spelt = [&native](const std::string& candidate) {
    struct stat st {};
    return !native.empty() && ::lstat((native + "/" + candidate).c_str(), &st) == 0;
  };
  return platform::text::shownNameBeside(name, spelt) + (separated ? part.substr(name.size()) : std::string());
}

}  // namespace

std::string ShownPcPath(const std::string& drivePath, int maximum) {
  const std::vector<std::string> whole = partsOf(drivePath);
  const std::vector<std::string> kept = partsOf(ShortenPath(drivePath, maximum));
  // A shortened path keeps the leading parts whole, then "...", then the last part.
  std::string shown;
  std::string folder;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const bool last = i + 1 == kept.size();
    const std::size_t from = last ? whole.size() - 1 : i;
    if (!last && kept[i] != whole[i]) {
      shown += platform::text::shownName(kept[i]);
      continue;
    }
    if (last) {
      folder.clear();
      for (std::size_t j = 0; j < from; ++j) folder += whole[j];
    }
    shown += shownPart(folder, whole[from]);
    folder += whole[from];
  }
  return shown;
}

}  // namespace fileutil
