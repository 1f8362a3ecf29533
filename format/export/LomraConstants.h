#pragma once
// The program's fixed texts: version, folders below a project folder, file names.

#include <cstddef>

namespace lomra {

inline constexpr const char* kVersion = "1.14";
inline constexpr const char* kDate = "02.10.2006";
inline constexpr const char* kJobDatabaseFolder = "\\JDQ";
inline constexpr const char* kFormatFileFolder = "\\CONVERT";
inline constexpr const char* kGeoidFolder = "\\DATA\\GPS\\GEOID";
inline constexpr const char* kRgcsFolder = "\\DATA\\GPS\\RGCS";
inline constexpr const char* kOutputFolder = "\\DATA";
inline constexpr const char* kJobListFileName = "\\JobList.txt";
inline constexpr const char* kOverviewLogName = "\\Lomra_overview.log";
inline constexpr const char* kErrorPrefix = "Error ";
inline constexpr const char* kStorageType = "Corvex_Vendb4";
// A job database folder longer than this is refused (code 15).
inline constexpr std::size_t kMaxJobFolderLength = 169;

}  // namespace lomra
