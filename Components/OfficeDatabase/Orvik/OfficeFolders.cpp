// The folder set-up of an attach and the initial-data map.
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"
#include "Components/OfficeDatabase/Orvik/FileUtil.h"
#include "Components/OfficeDatabase/Orvik/OfficeProfile.h"
#include "Components/OfficeDatabase/Orvik/TimeEx.h"
#include "platform/text/Gbk.h"
#include "platform/fs/FileFinder.h"

namespace orvik {

namespace {

constexpr double kSameTimeDays = 1.1574074074074074e-6;  // 0.1 second

// The folder the profile names under key, else base + "/" + name, made and recorded.
std::string profileFolder(const char* key, const char* name) {
  std::string folder = GetOfficeProfileString(kSectionDatabaseTask, key, nullptr);
  if (!folder.empty() && FindFolder(folder.c_str())) return folder;
  const std::string base = BaseFolder();
  if (base.empty()) return {};
  folder = base + "/" + name;
  if (!MakePath(folder.c_str())) return {};
  if (!WriteOfficeProfileString(kSectionDatabaseTask, key, folder.c_str())) return {};
  return folder;
}

}  // namespace

std::map<std::string, std::string>& CDatabaseTask::InitialFileMap() {
  static std::map<std::string, std::string> map;
  return map;
}

int CDatabaseTask::CreateDirectoryA(const std::string& application) {
  std::string taskFolder = GetOfficeProfileString(kSectionDatabaseTask, kKeyTafLogPath, nullptr);
  if (taskFolder.empty() || !FindFolder(taskFolder.c_str())) {
    const std::string base = BaseFolder();
    if (base.empty() || !HideFile(base.c_str())) return false;
    taskFolder = base + "/" + kTaskFolder;
    if (!MakePath(taskFolder.c_str())) return false;
    WriteOfficeProfileString(kSectionDatabaseTask, kKeyTafLogPath, taskFolder.c_str());
    if (!HideFile(taskFolder.c_str())) return false;
  }
  const std::string files = WithSeparator(taskFolder) + application;
  if (dblog((files + ".Log").c_str()) != 0) return false;
  if (dbtaf((files + ".Taf").c_str()) != 0) return false;

  const std::string initialData = profileFolder(kKeyInitialDataPath, kInitialDataFolder);
  if (initialData.empty() || !HideFile(initialData.c_str())) return false;
  CreateInitialFileMap(initialData);

  const std::string geoids = profileFolder(kKeyGeoidsPath, kGeoidsFolder);
  return !geoids.empty() && HideFile(geoids.c_str());
}

void CDatabaseTask::CreateInitialFileMap(const std::string& folder) {
  const std::string prefix = WithSeparator(folder);
  std::map<std::string, std::string>& map = InitialFileMap();
  map.clear();
  // The folder is the disk's bytes ("x\\y" may be one name): searched by them, never joined as text.
  platform::fs::CFileFinder finder(std::filesystem::path(prefix), std::string("*") + kInitialDataExtension);
  for (int i = 0; i < finder.GetCount(); ++i) {
    const platform::fs::CFileEntry* entry = finder.GetAt(i);
    const std::string& name = entry->findData.longName;
    // The map joins its entries with "|" and ends each path with ">": such names cannot be told apart.
    if (name.find_first_of("|>") != std::string::npos) continue;
    const std::string key = platform::text::asciiUpper(name.substr(0, name.find('.')));
    const std::string profileKey = name.substr(0, name.rfind('.'));
    const CTimeEx created(static_cast<std::time_t>(entry->findData.creationTime));
    const std::string createdText = created.Format(kTimeFormat, 0);
    const std::string recorded = GetOfficeProfileString(kSectionInitialData, profileKey.c_str(), nullptr);
    if (!recorded.empty()) {
      const CTimeEx recordedTime(recorded.c_str(), kTimeFormat);
      if (std::fabs(recordedTime.Mjd() - created.Mjd()) <= kSameTimeDays) continue;
    }
    // A new file is recorded only once its database has loaded it.
    const std::string item = prefix + name + ">" + createdText;
    std::string& value = map[key];
    value = value.empty() ? item : value + "|" + item;
  }
}

}  // namespace orvik
