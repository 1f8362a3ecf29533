#include "tests/safe-replacement/Writer.h"

#include "Nvx/Dll/NvxPaths.h"
#include "platform/fs/DriveMap.h"

#include <filesystem>

namespace safereplacement {

std::vector<Writer> libraryWriters() {
  return {
      {"Nvx NvxDirectoryCopy",
       [](const std::string& folder) {
         std::filesystem::create_directories(folder + "/dst");
         return Placement{folder + "/dst/delf0010.21o", copyInto(observationFile(), folder + "/src", "delf0010.21o")};
       },
       [](const std::string& folder) {
         platform::fs::ScopedDrive drive('T', folder);
         DWORD error = 0;
         CString message;
         const bool copied = NvxDirectoryCopy("T:\\src", "T:\\dst", 0, &error, &message) != 0;
         return Outcome{copied, message};
       }},
  };
}

}  // namespace safereplacement
