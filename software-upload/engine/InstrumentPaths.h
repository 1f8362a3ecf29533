#pragma once
// The fixed paths of the instrument's file system that the upload engine uses.

namespace upload::instrument_paths {

inline constexpr const char* kConfigFolder = "C:\\CONF";
inline constexpr const char* kConfigTable[2] = {"C:\\CONF\\CONFIG0.TLF", "C:\\CONF\\CONFIG1.TLF"};
// The language files of configurations 0 and 1 for the language slots 0 to 2.
inline constexpr const char* kConfigLanguage[2][3] = {
    {"C:\\CONF\\CONFIG0._1", "C:\\CONF\\CONFIG0._2", "C:\\CONF\\CONFIG0._3"},
    {"C:\\CONF\\CONFIG1._1", "C:\\CONF\\CONFIG1._2", "C:\\CONF\\CONFIG1._3"}};
inline constexpr const char* kParametersToLoad = "PARAM1.PAR";  // in kConfigFolder
inline constexpr const char* kParametersForDownload = "C:\\CONF\\PARAMDNL.PAR";
inline constexpr const char* kApplicationTextFolder = "C:\\APP";

}  // namespace upload::instrument_paths
