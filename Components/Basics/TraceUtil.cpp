/*
 * Filters trace texts by a category mask kept in the registry. Setting the key stores where the
 * mask lives and loads it. Each output call first compares the registry file's identity with the
 * one last read, reloads the mask if it differs, and then writes the text when a category bit
 * matches. The key, the last identity and the mask form one process-wide state.
 */
#include "Components/Basics/TraceUtil.h"

#include "Components/Basics/REG.h"
#include "platform/fs/Path.h"
#include "platform/process/Launch.h"
#include "platform/registry/Registry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

constexpr std::size_t kExeNameBuffer = 256;

// The registry as last read: a write replaces the hive file (a new inode) or changes it.
struct HiveIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  // No real file has size -1, so a missing registry file, which leaves these defaults, compares
  // unequal to an existing one.
  off_t size = -1;
  timespec modified{};
  bool operator==(const HiveIdentity& o) const {
    return device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
  }
};

HiveIdentity currentHive() {
  HiveIdentity identity;
  struct stat info {};
  if (::stat((platform::registry::registryFolder() + "/HKLM.reg").c_str(), &info) == 0) {
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    identity.modified = info.st_mtim;
  }
  return identity;
}

struct TraceState {
  std::mutex mutex;
  bool keySet = false;
  // Forces a read after the key was set, even if the file is unchanged.
  bool changePending = false;
  CString key;
  CString valueName;
  HiveIdentity lastRead;
  std::atomic<std::uint32_t> mask{0};
};

TraceState& state() {
  static TraceState traceState;
  return traceState;
}

}  // namespace

char* CTraceUtil::GetExeName(char* buffer) {
  if (!buffer) return buffer;
  const std::string path = platform::process::executablePath();
  std::string name = path.empty() ? "" : platform::fs::withoutExtension(platform::fs::fileName(path));
  if (name.size() > kExeNameBuffer - 1) name.resize(kExeNameBuffer - 1);
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return buffer;
}

bool CTraceUtil::SetRegistryKey(const CString& key, const CString& valueName) {
  {
    TraceState& s = state();
    // The inner block releases this mutex before UpdateCategoryFlags locks it again; std::mutex is
    // not recursive, so holding it would deadlock.
    std::lock_guard<std::mutex> lock(s.mutex);
    s.key = key;
    s.valueName = valueName;
    s.keySet = true;
    s.changePending = true;
  }
  return UpdateCategoryFlags();
}

bool CTraceUtil::UpdateCategoryFlags() {
  TraceState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.keySet) return true;
  // The identity is taken before the value is read, so a write that falls between the two shows up
  // as a difference at the next call.
  const HiveIdentity hive = currentHive();
  if (!s.changePending && hive == s.lastRead) return true;
  s.changePending = false;
  s.lastRead = hive;
  const long mask = REG::GetLong(s.key.c_str(), s.valueName.c_str(), 0, false);
  s.mask.store(static_cast<std::uint32_t>(mask));
  return mask != 0;
}

void CTraceUtil::OutputString(std::uint32_t category, const char* text) {
  UpdateCategoryFlags();
  if ((state().mask.load() & category) == 0 || !text) return;
  std::fputs(text, stderr);
  std::fflush(stderr);
}
