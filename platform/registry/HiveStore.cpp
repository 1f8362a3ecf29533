/*
 * Maps each hive to its file in the registry folder and moves content between disk and
 * HiveContent. A read parses the file as it stands without taking the lock. A change holds the
 * lock from before its read until after its save, so two writers cannot start from the same old
 * content and lose an edit. The lock is a separate dot file, since the save replaces the hive file
 * itself.
 */
#include "platform/registry/HiveStore.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/Path.h"
#include "platform/profile/LockWait.h"
#include "platform/registry/HiveReader.h"
#include "platform/registry/HiveWriter.h"


#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace platform::registry {

namespace {

const char* rootName(Hive hive) {
  return hive == Hive::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

const char* fileName(Hive hive) { return hive == Hive::LocalMachine ? "HKLM.reg" : "HKCU.reg"; }

// A hive is the user's own: its lock file is made for the user alone.
constexpr unsigned kLockFileMode = 0600;

}  // namespace

std::string registryFolder() {
  const char* configured = std::getenv("TERRAK_REGISTRY_DIR");
  // An empty variable counts as unset; with no HOME either, the folder lies under the current
  // directory.
  if (configured && *configured) return configured;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/Terrak/registry";
}

std::string hiveFilePath(Hive hive) { return fs::join(registryFolder(), fileName(hive)); }

HiveContent loadHive(Hive hive) {
  const std::string path = hiveFilePath(hive);
  std::string bytes;
  if (!fs::fileExists(path) || !fs::readFile(path, bytes)) return HiveContent(rootName(hive));
  // The error line is dropped here: a read makes do with the lines that parsed, while changeHive
  // refuses the same file.
  return readHive(bytes, rootName(hive)).hive;
}

std::string changeHive(Hive hive, const std::function<bool(HiveContent&)>& change) {
  const std::string folder = registryFolder();
  const std::string path = hiveFilePath(hive);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return "cannot create the registry folder " + folder + ": " + ec.message();

  // A program's window thread waits for another program's hold behind its wait window.
  std::optional<fs::FileLock> lock;
  profile::lockAsThisThreadWaits(lock, fs::join(folder, std::string(".") + fileName(hive) + ".lock"), kLockFileMode,
                                 path);
  if (!lock->locked()) return "cannot lock " + path + ": " + lock->error();

  // Stays empty when there is no file yet, so the first change starts from an empty hive; a file
  // that exists but cannot be read stops the change.
  std::string bytes;
  if (fs::fileExists(path)) {
    if (auto read = fs::readFile(path, bytes); !read) return read.error;
  }
  HiveReadResult current = readHive(bytes, rootName(hive));
  // Rewriting a file we could not fully read would drop what we did not understand.
  if (current.errorLine != 0)
    return "cannot change " + path + ": line " + std::to_string(current.errorLine) + ": " + current.error;
  // An edit that reports no change leaves the file untouched and still counts as success.
  if (!change(current.hive)) return {};
  if (auto saved = fs::atomicSave(path, writeHive(current.hive), fs::userDocument(fs::readsNothing())); !saved) return saved.error;
  return {};
}

}  // namespace platform::registry
