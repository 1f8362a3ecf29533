/*
 * Reads and writes a program's settings in one of two stores, chosen anew on each call: the
 * registry when a registry key is set, otherwise an INI file. Both stores are addressed through
 * the same profile name, which falls back to the executable's name. Name and key live in one
 * mutex-guarded state for the process, while the last INI error is kept per thread. Changing the
 * name or key later redirects following calls but moves no stored values.
 */
#include "platform/registry/AppProfile.h"

#include "platform/fs/Path.h"
#include "platform/process/Launch.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/registry/Registry.h"


#include <mutex>
#include <string>

namespace platform::registry {

namespace {

// An empty profileName means the executable's name is used; an empty registryKey means the INI
// file is used.
struct ProfileState {
  std::mutex mutex;
  std::string profileName;
  std::string registryKey;
};

// Built on first use, so it is ready even when called while other static objects are being
// initialized.
ProfileState& state() {
  static ProfileState s;
  return s;
}

std::string executableName() {
  const std::string path = process::executablePath();
  return path.empty() ? "Terrak" : fs::fileName(path);
}

// Meaningful only while a registry key is set, since appRegistryPath() is empty otherwise. With
// key "Terrak\Gradia", name "Kdr" and section "MessageBox" it gives
// "Software\Terrak\Gradia\Kdr\MessageBox".
std::string sectionKey(const std::string& section) { return appRegistryPath() + "\\" + section; }

std::string iniFile() { return profileName() + ".INI"; }

bool usesRegistry() { return !registryKey().empty(); }

// Why this thread's last change of the INI profile failed (the registry keeps its own).
thread_local std::string lastIniError;

// A success leaves the earlier error text in place, so the text tells something only after a call
// that returned false.
bool iniWritten(const profile::WriteResult& result) {
  if (!result) lastIniError = result.error;
  return static_cast<bool>(result);
}

}  // namespace

void setProfileName(const std::string& name) {
  std::lock_guard<std::mutex> guard(state().mutex);
  state().profileName = name;
}

void setRegistryKey(const std::string& key) {
  std::lock_guard<std::mutex> guard(state().mutex);
  state().registryKey = key;
}

// MFC named the profile after the program's file until the program chose a name.
const std::string& profileName() {
  // Worked out once, before the lock is taken, so the executable lookup never runs under the
  // mutex.
  static const std::string fallback = executableName();
  std::lock_guard<std::mutex> guard(state().mutex);
  return state().profileName.empty() ? fallback : state().profileName;
}

const std::string& registryKey() {
  std::lock_guard<std::mutex> guard(state().mutex);
  return state().registryKey;
}

std::string appRegistryPath() {
  if (!usesRegistry()) return {};
  return "Software\\" + registryKey() + "\\" + profileName();
}

std::string getProfileString(const std::string& section, const std::string& entry, const std::string& defaultValue) {
  if (!usesRegistry()) return profile::getString(iniFile(), section, entry, defaultValue);
  return readString(Hive::CurrentUser, sectionKey(section), entry).value_or(defaultValue);
}

int getProfileInt(const std::string& section, const std::string& entry, int defaultValue) {
  if (!usesRegistry()) return profile::getInt(iniFile(), section, entry, defaultValue);
  const auto value = readDword(Hive::CurrentUser, sectionKey(section), entry);
  // Undoes the unsigned cast in writeProfileInt: -1 is stored as 0xFFFFFFFF and comes back as -1.
  return value ? static_cast<int>(*value) : defaultValue;
}

// In an INI file MFC kept binary data as text, two letters per byte from 'A': the low
// half of the byte first, then the high half.
std::vector<std::uint8_t> getProfileBinary(const std::string& section, const std::string& entry) {
  if (usesRegistry()) return readBinary(Hive::CurrentUser, sectionKey(section), entry).value_or(std::vector<std::uint8_t>{});
  const std::string text = profile::getString(iniFile(), section, entry, "");
  std::vector<std::uint8_t> bytes;
  // "BK" gives low 1 and high 10, hence the byte 0xA1. A single letter left over at the end is
  // ignored, but a pair with a character outside 'A' to 'P' makes the whole value empty rather
  // than partly decoded.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const int low = text[i] - 'A';
    const int high = text[i + 1] - 'A';
    if (low < 0 || low > 15 || high < 0 || high > 15) return {};
    bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  return bytes;
}

bool writeProfileString(const std::string& section, const std::string& entry, const std::string& value) {
  if (!usesRegistry()) return iniWritten(profile::writeString(iniFile(), section, entry, value));
  return writeString(Hive::CurrentUser, sectionKey(section), entry, value);
}

bool writeProfileInt(const std::string& section, const std::string& entry, int value) {
  if (!usesRegistry()) return iniWritten(profile::writeInt(iniFile(), section, entry, value));
  return writeDword(Hive::CurrentUser, sectionKey(section), entry, static_cast<std::uint32_t>(value));
}

bool writeProfileBinary(const std::string& section, const std::string& entry, const std::vector<std::uint8_t>& value) {
  if (usesRegistry()) return writeBinary(Hive::CurrentUser, sectionKey(section), entry, value);
  std::string text;
  for (std::uint8_t byte : value) {
    // The order must match getProfileBinary: 0x2F becomes 'P' for the low half 15, then 'C' for
    // the high half 2.
    text += static_cast<char>('A' + (byte & 0x0F));
    text += static_cast<char>('A' + (byte >> 4));
  }
  return iniWritten(profile::writeString(iniFile(), section, entry, text));
}

bool deleteProfileEntry(const std::string& section, const std::string& entry) {
  if (!usesRegistry()) return iniWritten(profile::deleteKey(iniFile(), section, entry));
  // When the deletion reports failure, a value that cannot be read afterwards still counts as
  // gone, so removing an entry that was never there succeeds.
  return deleteValue(Hive::CurrentUser, sectionKey(section), entry) || !readValue(Hive::CurrentUser, sectionKey(section), entry);
}

// The store in use now decides which error is given, not the store in use when the change failed.
std::string lastProfileError() { return usesRegistry() ? lastError() : lastIniError; }

bool writeProfileStrings(const std::string& section,
                         const std::vector<std::pair<std::string, std::optional<std::string>>>& entries) {
  if (usesRegistry()) return writeStrings(Hive::CurrentUser, sectionKey(section), entries);
  std::vector<profile::KeyValue> keys;
  for (const auto& [entry, value] : entries) keys.push_back({section, entry, value});
  return iniWritten(profile::writeStrings(iniFile(), keys));
}

}  // namespace platform::registry
