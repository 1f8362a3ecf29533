#include "data-exchange/drivers/DriverPaths.h"

#include "data-exchange/drivers/DriverTexts.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/TempFolder.h"

namespace drivers {
namespace {

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::size_t lastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

}  // namespace

void JoinPath(const std::string& folder, const std::string& name, std::string* out) {
  if (folder.empty()) {
    *out = name;
  } else if (endsWith(folder, ":\\")) {
    *out = name == "\\" ? folder : folder + name;
  } else {
    *out = name == "\\" ? folder + "\\" : folder + "\\" + name;
  }
}

int PathTitle(const std::string& path, std::string* out) {
  if (path.empty()) return 0;
  std::string title = path;
  const std::size_t slash = lastSeparator(title);
  const std::size_t dot = title.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) title.resize(dot);
  if (slash != std::string::npos) title = title.substr(slash + 1);
  *out = title;
  return 1;
}

int MakeTempNameWithExt(const std::string& path, const std::string& extension, std::string* out) {
  const std::string& folder = platform::fs::processTempFolder();
  if (folder.empty()) return 0;
  const std::size_t slash = lastSeparator(path);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  if (name.empty() && extension.empty()) return 0;
  std::string drivePath = platform::fs::nativeToDrive(folder);
  if (drivePath.empty()) return 0;
  if (!endsWith(drivePath, "\\")) drivePath += "\\";
  *out = drivePath + name + extension;
  return 1;
}

int MakeTempName(const std::string& path, int extensionId, std::string* out) {
  return MakeTempNameWithExt(path, text(extensionId), out);
}

}  // namespace drivers
