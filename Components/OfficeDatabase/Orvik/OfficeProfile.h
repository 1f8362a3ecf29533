#pragma once
// The office database profile "CorvexOfficeDatabaseProfile.Ini" in the Windows folder
// (TERRAK_WINDOWS_DIR), its names, and the base folder of the office database.

#include <string>

namespace orvik {

inline constexpr const char* kProfileFile = "CorvexOfficeDatabaseProfile.Ini";
inline constexpr const char* kSectionOfficeDatabase = "CorvexOfficeDatabase";
inline constexpr const char* kSectionDatabaseTask = "DatabaseTask";
inline constexpr const char* kSectionInitialData = "InitialData";
inline constexpr const char* kKeyPath = "Path";
inline constexpr const char* kKeyTafLogPath = "TafLogPath";
inline constexpr const char* kKeyDatabasePath = "DatabasePath";
inline constexpr const char* kKeyInitialDataPath = "InitialDataPath";
inline constexpr const char* kKeyGeoidsPath = "GeoidsPath";
inline constexpr const char* kKeyAttachedApplication = "AttachedApplication";
inline constexpr const char* kKeyAttachedModuleFileName = "AttachedModuleFileName";
inline constexpr const char* kNone = "<None>";
inline constexpr const char* kInitialDataExtension = ".odb";
// Folder names under the Windows folder and the base folder.
inline constexpr const char* kOfficeDatabaseFolder = "Corvex.OfficeDatabase";
inline constexpr const char* kFixedFolder = "Database.Fixed";
inline constexpr const char* kTaskFolder = "Database.Task";
inline constexpr const char* kInitialDataFolder = "Database.InitialData";
inline constexpr const char* kGeoidsFolder = "Database.Geoids";
inline constexpr const char* kTimeFormat = "%Y/%m/%d %H:%M:%S";

std::string OfficeProfilePath();
// Values are cut to 259 bytes, as read through a buffer of 260.
std::string GetOfficeProfileString(const char* section, const char* key, const char* defaultValue);
bool WriteOfficeProfileString(const char* section, const char* key, const char* value);

// The base folder: [CorvexOfficeDatabase] Path when it names a folder, else the Windows
// folder + "/Corvex.OfficeDatabase", created and recorded; no trailing separator; "" when
// it cannot be made.
std::string BaseFolder();

}  // namespace orvik
