#include "platform/profile/LockedFile.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/Path.h"
#include "platform/text/Gbk.h"



namespace platform::profile {

namespace {

// One lock per file whatever the case its callers spell it in: "Mirel.INI" and "mirel.ini"
// are one file to the programs sharing it.
std::string lockPathFor(const std::string& path) {
  const std::string folder = fs::directoryOf(path);
  const std::string name = "." + text::asciiLower(fs::fileName(path)) + ".lock";
  return folder.empty() ? name : fs::join(folder, name);
}

}  // namespace

IniDocument loadForReading(const std::string& path) {
  std::string bytes;
  if (!fs::fileExists(path) || !fs::readFile(path, bytes)) return {};
  return IniDocument::parse(bytes);
}

std::string editLocked(const std::string& requestedPath, const std::function<void(IniDocument&)>& edit) {
  const std::string folder = fs::directoryOf(requestedPath);
  if (!folder.empty() && !fs::directoryExists(folder))
    return "cannot write " + requestedPath + ": the folder " + folder + " does not exist";

  fs::FileLock lock(lockPathFor(requestedPath), 0666);
  if (!lock.locked()) return "cannot lock " + requestedPath + ": " + lock.error();

  // Another program may have created the file, spelled differently, while we waited.
  const std::string path = fs::resolveNoCase(requestedPath);
  std::string before;
  if (fs::fileExists(path)) {
    if (auto read = fs::readFile(path, before); !read) return read.error;
  }
  IniDocument doc = IniDocument::parse(before);
  edit(doc);
  const std::string after = doc.text();
  if (after == before && fs::fileExists(path)) return {};
  if (auto saved = fs::atomicSave(path, after); !saved) return saved.error;
  return {};
}

}  // namespace platform::profile
