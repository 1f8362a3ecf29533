/*
 * Reads and writes integers, texts and integer lists in INI files. The calls with Nvx in their
 * name fetch the path from NvxGetProfilePath and hand it to their counterparts that take a file,
 * so both kinds end in the same platform/profile calls. A list travels as text: NvxFormatIntList
 * builds it before a write and NvxParseIntList takes it apart after a read. The overloads with an
 * Application go to platform/registry instead. The one piece of state is profilePath, filled on
 * first use and replaced by the two setters.
 */
#include "Nvx/Dll/NvxProfileEntries.h"

#include "platform/profile/LockWait.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/registry/AppProfile.h"
#include "platform/text/Gbk.h"
#include "platform/ui/ProfileLockWait.h"

#include <QApplication>
#include <QThread>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

constexpr std::size_t kMaxStringRead = 4095;

// Empty means "not computed yet". NvxGetProfilePath hands out a pointer into this string, so a
// later change of the path ends the life of pointers obtained before it.
std::string profilePath;

// Computed afresh on each call and independent of profilePath. stem() drops the extension, so a
// module file Nvx220.dll gives Nvx220.INI in the Windows folder.
std::string defaultProfilePath() {
  const std::filesystem::path module = platform::ui::GetModuleFileName(NvxGetNvxResourceHandle());
  std::string folder = platform::profile::windowsFolder();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + module.stem().string() + ".INI";
}

// atoi as the C run-time reads an item: blanks, a sign, digits up to the first other
// character, 0 when there are none; values beyond int are held at its limits.
int atoiItem(const std::string& item) {
  errno = 0;
  // strtol stops at the first character that fits no number: "12abc" gives 12 and "abc" gives 0.
  const long value = std::strtol(item.c_str(), nullptr, 10);
  // Matters where long is wider than int: 3000000000 comes back as 2147483647 instead of wrapping
  // to a negative number in the cast.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

const char* NvxGetProfilePath() {
  if (profilePath.empty()) profilePath = defaultProfilePath();
  return profilePath.c_str();
}

void NvxSetProfilePath(const std::string& path) { profilePath = path; }

void NvxSetProfilePrefix(const std::string& prefix) {
  // Starts from the default, not from the current path, so prefix A followed by B gives
  // B.Nvx220.INI. For the same reason a path set earlier with NvxSetProfilePath is replaced.
  const std::filesystem::path path = defaultProfilePath();
  profilePath = (path.parent_path() / (prefix + "." + path.filename().string())).string();
}

std::string NvxFormatIntList(const std::vector<int>& list) {
  std::string text;
  // The ';' ends an item rather than separating two, so the last one needs it as well:
  // NvxParseIntList drops an item without it.
  for (int value : list) text += std::to_string(value) + ";";
  return text;
}

std::vector<int> NvxParseIntList(const std::string& text) {
  std::vector<int> list;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find(';', at);
    if (end == std::string::npos) break;
    // "1;;-2;9" yields 1 and -2: the empty item between the first two ';' is skipped, and the 9 is
    // left out because no ';' follows it. An item that is not empty but holds no digits still
    // counts, as 0.
    if (end > at) list.push_back(atoiItem(text.substr(at, end - at)));
    at = end + 1;
  }
  return list;
}

namespace {

// A change on the window's thread of a host that installed no wait of its own (a host that is
// no platform/ui Application) waits for another program's lock as an Application's would:
// serving the windows, with Cancel.
class WaitOfItsOwnWhereNone {
 public:
  WaitOfItsOwnWhereNone() {
    const QCoreApplication* host = QCoreApplication::instance();
    // The cast gives null both without an application object and for a QCoreApplication without
    // windows, and host->thread() is reached only after it succeeded. Other threads are left out,
    // since the windows are served on the application's thread.
    if (!platform::profile::thisThreadsLockWait() && qobject_cast<const QApplication*>(host) &&
        QThread::currentThread() == host->thread())
      m_wait.emplace(platform::ui::PumpedProfileLockWait());
  }

 private:
  // Stays empty when the host has its own wait; otherwise it lasts as long as the enclosing
  // object, which is one write call.
  std::optional<platform::profile::ScopedLockWait> m_wait;
};

}  // namespace

UINT CNvxProfileEntries::ReadProfileInt(const std::string& file, const std::string& section,
                                        const std::string& entry, int defaultValue) {
  // A negative value survives only as its bit pattern: a stored -1 is returned as 4294967295, and
  // the caller has to cast it back to int.
  return static_cast<UINT>(platform::profile::getInt(file, section, entry, defaultValue));
}

BOOL CNvxProfileEntries::WriteProfileInt(const std::string& file, const std::string& section,
                                         const std::string& entry, int value) {
  // Has to be a named local: an unnamed temporary would be destroyed before the write below
  // begins.
  const WaitOfItsOwnWhereNone wait;
  return platform::profile::writeInt(file, section, entry, value).ok;
}

std::string CNvxProfileEntries::ReadProfileString(const std::string& file, const std::string& section,
                                                  const std::string& entry, const std::string& defaultValue) {
  const std::string text = platform::profile::getString(file, section, entry, defaultValue);
  return platform::text::gbkLeft(text, kMaxStringRead);
}

BOOL CNvxProfileEntries::WriteProfileString(const std::string& file, const std::string& section,
                                            const std::string& entry, const std::string& value) {
  const WaitOfItsOwnWhereNone wait;
  return platform::profile::writeString(file, section, entry, value).ok;
}

// Replaces the contents of the list, never appends. The text comes through ReadProfileString and
// its length limit; a number cut in two there has lost its ';' and is dropped, not read as a
// shorter number.
void CNvxProfileEntries::ReadProfileIntVector(const std::string& file, const std::string& section,
                                              const std::string& entry, std::vector<int>& list) {
  list = NvxParseIntList(ReadProfileString(file, section, entry, ""));
}

BOOL CNvxProfileEntries::WriteProfileIntVector(const std::string& file, const std::string& section,
                                               const std::string& entry, const std::vector<int>& list) {
  return WriteProfileString(file, section, entry, NvxFormatIntList(list));
}

// The Application only selects this overload and is not used. The text does not pass through
// ReadProfileString, so its length limit does not apply here.
void CNvxProfileEntries::ReadProfileIntVector(platform::ui::Application&, const std::string& section,
                                              const std::string& entry, std::vector<int>& list) {
  list = NvxParseIntList(platform::registry::getProfileString(section, entry, ""));
}

BOOL CNvxProfileEntries::WriteProfileIntVector(platform::ui::Application&, const std::string& section,
                                               const std::string& entry, const std::vector<int>& list) {
  return platform::registry::writeProfileString(section, entry, NvxFormatIntList(list));
}

UINT CNvxProfileEntries::ReadNvxProfileInt(const std::string& section, const std::string& entry, int defaultValue) {
  // The path is asked for on each call, so a change of path takes effect with the next read or
  // write.
  return ReadProfileInt(NvxGetProfilePath(), section, entry, defaultValue);
}

BOOL CNvxProfileEntries::WriteNvxProfileInt(const std::string& section, const std::string& entry, int value) {
  return WriteProfileInt(NvxGetProfilePath(), section, entry, value);
}

std::string CNvxProfileEntries::ReadNvxProfileString(const std::string& section, const std::string& entry,
                                                     const std::string& defaultValue) {
  return ReadProfileString(NvxGetProfilePath(), section, entry, defaultValue);
}

BOOL CNvxProfileEntries::WriteNvxProfileString(const std::string& section, const std::string& entry,
                                               const std::string& value) {
  return WriteProfileString(NvxGetProfilePath(), section, entry, value);
}

void CNvxProfileEntries::ReadNvxProfileIntVector(const std::string& section, const std::string& entry,
                                                 std::vector<int>& list) {
  ReadProfileIntVector(NvxGetProfilePath(), section, entry, list);
}

BOOL CNvxProfileEntries::WriteNvxProfileIntVector(const std::string& section, const std::string& entry,
                                                  const std::vector<int>& list) {
  return WriteProfileIntVector(NvxGetProfilePath(), section, entry, list);
}
