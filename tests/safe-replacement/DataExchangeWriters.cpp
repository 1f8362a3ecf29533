#include "tests/safe-replacement/Writer.h"

#include "data-exchange/application/fileutil/FileTree.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"

#include <filesystem>

namespace safereplacement {

std::vector<Writer> dataExchangeWriters() {
  return {
      // The PC copy of the data exchange program, the user answering Yes to replacing.
      {"Vexa CopyOneFile",
       [](const std::string& folder) {
         std::filesystem::create_directories(folder + "/dst");
         return Placement{folder + "/dst/delf0010.21o", copyInto(observationFile(), folder + "/src", "delf0010.21o")};
       },
       [](const std::string& folder) {
         platform::fs::ScopedDrive drive('D', folder);
         platform::prompt::ScriptedPrompt prompt;
         prompt.queue(platform::prompt::Answer::Yes);
         const bool copied = fileutil::CopyOneFile({}, "D:\\src\\delf0010.21o", "D:\\dst\\", 2, false);
         const auto shown = prompt.shown();
         return Outcome{copied, shown.empty() ? std::string() : shown.back().text};
       }},
  };
}

}  // namespace safereplacement
