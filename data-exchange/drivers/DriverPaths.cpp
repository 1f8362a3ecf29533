#include "data-exchange/drivers/DriverPaths.h"

#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/application/fileutil/PcFile.h"
#include "data-exchange/application/fileutil/ShownPcPath.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/TempFolder.h"
#include "platform/text/ShownName.h"

namespace drivers {
namespace {

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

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
  const std::size_t slash = fileutil::PathFindLastSeparator(title);
  const std::size_t dot = title.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) title.resize(dot);
  if (slash != std::string::npos) title = title.substr(slash + 1);
  *out = title;
  return 1;
}

int MakeTempNameWithExt(const std::string& path, const std::string& extension, std::string* out) {
  const std::string& folder = platform::fs::processTempFolder();
  if (folder.empty()) return 0;
  const std::size_t slash = fileutil::PathFindLastSeparator(path);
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

namespace {

// The machine's path a message of the disk names for a drive path: the deepest folder of it
// that the one resolver finds, and below it the path's own parts by their bytes (a folder
// gone meanwhile is still named as the user named it). For messages only: nothing is opened
// by it.
std::string nativeNamed(const std::string& drivePath) {
  if (std::string native = fileutil::NativePcPath(drivePath); !native.empty()) return native;
  const std::size_t last = fileutil::PathFindLastSeparator(drivePath);
  if (last == std::string::npos || last < 3) return {};
  const std::string folder = nativeNamed(drivePath.substr(0, last));
  return folder.empty() ? folder : folder + "/" + drivePath.substr(last + 1);
}

// message with each mention of drivePath shown as the drive tree names it (a folder in GBK
// bytes beside its twin marked), the rest read as UTF-8 or else GBK.
std::string shownWithPath(const std::string& message, const std::string& drivePath) {
  const std::string path = fileutil::ShownPcPath(drivePath);
  std::string shown;
  std::size_t at = 0;
  for (std::size_t found = message.find(drivePath); found != std::string::npos; found = message.find(drivePath, at)) {
    shown += platform::text::shownName(message.substr(at, found - at)) + path;
    at = found + drivePath.size();
  }
  return shown + platform::text::shownName(message.substr(at));
}

}  // namespace

std::string FileErrorInDriveForm(const std::string& drivePath, const std::string& error) {
  const std::string native = nativeNamed(drivePath);
  const std::size_t slash = native.rfind('/');
  if (native.empty() || slash == std::string::npos) return shownWithPath(drivePath + ": " + error, drivePath);
  const std::string folder = native.substr(0, slash + 1);
  const std::string sibling = folder + "." + native.substr(slash + 1) + ".";
  std::string shown;
  std::size_t at = 0;
  for (std::size_t found = error.find(folder); found != std::string::npos; found = error.find(folder, at)) {
    shown += error.substr(at, found - at);
    std::size_t end = found + folder.size();
    if (error.compare(found, sibling.size(), sibling) == 0) {
      // The temporary file: its name ends at a blank, a ')' or a ':' before a blank.
      end = found + sibling.size();
      while (end < error.size() && error[end] != ' ' && error[end] != ')' &&
             !(error[end] == ':' && (end + 1 == error.size() || error[end + 1] == ' ')))
        ++end;
    } else if (error.compare(found, native.size(), native) == 0) {
      end = found + native.size();
    } else {
      shown += folder;
      at = end;
      continue;
    }
    shown += drivePath;
    at = end;
  }
  shown += error.substr(at);
  // "cannot write C:\x (saving C:\x)" names the file once.
  for (const char* verb : {" (saving ", " (writing "}) {
    const std::string twice = verb + drivePath + ")";
    for (std::size_t p = shown.find(twice); p != std::string::npos; p = shown.find(twice)) shown.erase(p, twice.size());
  }
  if (shown.find(drivePath) == std::string::npos) shown = drivePath + ": " + shown;
  return shownWithPath(shown, drivePath);
}

std::string FileErrorAboutFile(const std::string& drivePath, const std::string& error) {
  const std::string native = fileutil::NativePcPath(drivePath);
  const std::size_t slash = native.rfind('/');
  if (native.empty() || slash == std::string::npos) return {};
  const std::string sibling = native.substr(0, slash + 1) + "." + native.substr(slash + 1) + ".";
  if (error.find(native) == std::string::npos && error.find(sibling) == std::string::npos) return {};
  return FileErrorInDriveForm(drivePath, error);
}

}  // namespace drivers
