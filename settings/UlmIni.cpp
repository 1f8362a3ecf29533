// The store's file: where it lives, the profile primitives, the list form and loading.

#include "settings/UlmIni.h"

#include "platform/fs/FileFromText.h"
#include "platform/fs/Path.h"
#include "platform/fs/StoredPath.h"
#include "platform/text/Codepage.h"
#include "platform/text/NameSeparators.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/registry/Registry.h"
#include "settings/LibraryResources.h"

#include <algorithm>
#include <optional>

#include <sys/stat.h>

std::string CUlmIni::m_csPath;
int CUlmIni::m_bInit = 0;
std::vector<std::string> CUlmIni::m_arrClasses;
std::vector<INSTRUMENT> CUlmIni::m_arrInstruments;
std::vector<std::string> CUlmIni::m_arrGroups;

namespace {

namespace profile = platform::profile;
using platform::registry::Hive;

constexpr const char* kSuiteKey = "SOFTWARE\\Terrak\\Gradia";
constexpr const char* kSuitePathValue = "ApplicationPath";
constexpr const char* kSharedKey = "SOFTWARE\\Terrak\\Shared";
constexpr const char* kSharedPathValue = "Path";
constexpr const char* kGlobalFolder = "Global";

// A folder the registry holds (engine text), as the installer wrote it: its text as it
// reads; empty when the value is missing or no GBK text.
std::optional<std::string> registeredText(const char* key, const char* value) {
  const auto text = platform::registry::readString(Hive::LocalMachine, key, value);
  if (!text) return std::nullopt;
  return platform::text::gbkToUtf8Strict(*text);
}

// The same value as the path it names (platform/fs StoredPath.h: a folder named in GBK bytes
// too); empty when it names none.
std::optional<std::filesystem::path> registeredFolder(const char* key, const char* value) {
  const auto text = platform::registry::readString(Hive::LocalMachine, key, value);
  if (!text) return std::nullopt;
  return platform::fs::pathFromStoredText(*text);
}

// The installer may ship the file read-only; the store writes into it all the same.
void makeWritable(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && !(status.st_mode & S_IWUSR)) ::chmod(path.c_str(), status.st_mode | S_IWUSR);
}

}  // namespace

int CUlmIni::getProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                              std::string& value) {
  if (m_csPath.empty()) return 0;
  std::string text = profile::getString(m_csPath, section, key, defaultValue);
  if (text.empty()) {
    value = defaultValue;
    return 0;
  }
  value = std::move(text);
  return 1;
}

int CUlmIni::getProfileInt(const std::string& section, const std::string& key, unsigned& value) {
  value = m_csPath.empty() ? 0u : static_cast<unsigned>(profile::getInt(m_csPath, section, key, 0));
  return value != 0;
}

int CUlmIni::setProfileInt(const std::string& section, const std::string& key, unsigned value) {
  if (m_csPath.empty()) return 0;
  return profile::writeInt(m_csPath, section, key, static_cast<int>(value)).ok;
}

int CUlmIni::setProfileString(const std::string& section, const std::string& key, const std::string& value) {
  if (m_csPath.empty()) return 0;
  return profile::writeString(m_csPath, section, key, value).ok;
}

int CUlmIni::setProfileString(const std::string& section, const std::string& key, const char* value) {
  return setProfileString(section, key, std::string(value != nullptr ? value : ""));
}

int CUlmIni::setProfileString(const std::string& section, const std::vector<std::string>& items) {
  std::string joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) joined += ',';
    joined += items[i];
  }
  return setProfileString(section, LISTKEY, joined);
}

std::string CUlmIni::ParseItem(std::string& listText) {
  const auto comma = listText.find(',');
  std::string item = listText.substr(0, comma);
  listText.erase(0, comma == std::string::npos ? std::string::npos : comma + 1);
  return item;
}

int CUlmIni::FillStringList(std::string& listText, std::vector<std::string>& items) {
  for (;;) {
    std::string item = ParseItem(listText);
    if (item.empty()) break;
    items.push_back(std::move(item));
  }
  listText.clear();
  return 1;
}

int CUlmIni::readList(const std::string& section, std::vector<std::string>& items) {
  std::string text;
  if (!getProfileString(section, LISTKEY, EMPTYSTR, text)) return 0;
  FillStringList(text, items);
  return 1;
}

const char* CUlmIni::GetCorvexPath() {
  static std::string parent;
  parent.clear();
  const auto shared = registeredText(kSharedKey, kSharedPathValue);
  if (!shared) return nullptr;
  // The text of the folder above the shared one, as registered.
  parent = *shared;
  const std::size_t separator = platform::text::findLastNameSeparator(parent);
  if (separator != std::string::npos) parent.erase(separator);
  return parent.c_str();
}

const char* CUlmIni::GetApplicationPath() {
  static std::string folder;
  folder.clear();
  if (GetCorvexPath() == nullptr) return nullptr;
  const auto suite = registeredFolder(kSuiteKey, kSuitePathValue);
  if (!suite || suite->empty()) return nullptr;
  // The folder as the suite folder holds it, in any case of its letters.
  const platform::fs::FileFromText global = platform::fs::fileFromText(kGlobalFolder, *suite, platform::fs::LastPart::MayBeNew);
  folder = global ? global.file->path().native() : (*suite / kGlobalFolder).native();
  return folder.c_str();
}

int CUlmIni::CheckHeader() {
  std::string type;
  getProfileString(HEADER_SECTION, TYPE_KEY, EMPTYSTR, type);
  const std::string expected = libraryText(kTextFileType);
  return !expected.empty() && type == expected;
}

void CUlmIni::clearLoaded() {
  m_arrClasses.clear();
  m_arrInstruments.clear();
  m_arrGroups.clear();
}

int CUlmIni::Initialize() {
  if (m_bInit) return 1;
  // A failed attempt must leave nothing behind, or the next one would add everything twice.
  clearLoaded();
  m_csPath.clear();
  const char* folder = GetApplicationPath();
  if (folder == nullptr) return 0;
  // The file as the folder holds it, its name in any case of its letters.
  const std::string name = ININAME.substr(1);  // without the separator before it
  const platform::fs::FileFromText file = platform::fs::fileFromText(name, folder);
  if (!file) return 0;
  m_csPath = file.file->path().native();
  if (!platform::fs::fileExists(m_csPath)) return 0;
  makeWritable(m_csPath);
  if (!CheckHeader()) return 0;

  if (!readList(INSTRCLASSES_SECTION, m_arrClasses)) return 0;
  for (const std::string& className : m_arrClasses) {
    std::vector<std::string> names;
    readList(INSTRUMENTS_SECTION + "_" + className, names);
    for (std::string& name : names) m_arrInstruments.push_back({std::move(name), className});
  }
  if (m_arrInstruments.empty()) {
    clearLoaded();
    return 0;
  }
  readList(GROUP_SECTION, m_arrGroups);
  m_bInit = 1;
  return 1;
}
