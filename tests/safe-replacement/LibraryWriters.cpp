/*
 * Lists the writers of the Nvx library and of Qv32220: a folder copy, two create-always writes, a
 * log and a move. Each record prepares folder/dst, and folder/src where a file is read, and then
 * runs one library call sequence on it. The Nvx runs map the folder as drive T: and use Windows
 * paths, while Qv32220 gets the plain path. The flags and checks are set on named records first,
 * which are then moved into the list.
 */
#include "tests/safe-replacement/Writer.h"

#include "Nvx/Dll/NvxLogfile.h"
#include "Nvx/Dll/NvxPaths.h"
#include "maker/qv32220/Qv32220.h"
#include "platform/fs/DriveMap.h"

#include <filesystem>
#include <fstream>

namespace safereplacement {

std::vector<Writer> libraryWriters() {
  std::vector<Writer> writers = {
      {"Nvx NvxDirectoryCopy",
       [](const std::string& folder) {
         std::filesystem::create_directories(folder + "/dst");
         return Placement{folder + "/dst/delf0010.21o", copyInto(observationFile(), folder + "/src", "delf0010.21o")};
       },
       [](const std::string& folder) {
         // The mapping lasts as long as this object, so it has to outlive the library call that
         // uses T: paths.
         platform::fs::ScopedDrive drive('T', folder);
         DWORD error = 0;
         CString message;
         // The copy takes folders, not files: the one file in src arrives in dst under its own
         // name, which is the target.
         const bool copied = NvxDirectoryCopy("T:\\src", "T:\\dst", 0, &error, &message) != 0;
         return Outcome{copied, message};
       }},
  };
  // Shared by the two create-always writers, which take their bytes from the test data and need no
  // folder/src.
  const auto dstOnly = [](const std::string& folder) {
    std::filesystem::create_directories(folder + "/dst");
    return Placement{folder + "/dst/delf0010.21o", ""};
  };
  const auto observation = [](const std::string& target) { return bytesOf(target) == bytesOf(observationFile()); };
  // The observation file written anew through the library's create-always (it reads no file
  // of its own, and follows a link at the name as Windows' CreateFile does).
  Writer create{"Nvx NvxFileCreate (create always)", dstOnly, [](const std::string& folder) {
                  platform::fs::ScopedDrive drive('T', folder);
                  const std::string bytes = bytesOf(observationFile());
                  // The 2 is the value of Windows' CREATE_ALWAYS: a new file is made, or an old
                  // one is emptied.
                  HANDLE file = NvxFileCreate("T:\\dst\\delf0010.21o", GENERIC_WRITE, 2, FILE_ATTRIBUTE_NORMAL, 0);
                  if (file == INVALID_HANDLE_VALUE) return Outcome{false, ""};
                  const bool written = NvxFileWrite(file, bytes.data(), static_cast<DWORD>(bytes.size())) != 0;
                  // The close comes first in the condition so that the handle is released even
                  // when the write failed; both have to succeed.
                  return Outcome{NvxFileClose(file) != 0 && written, ""};
                }};
  Writer maker{"Qv32220 Qv32FileCreate (create always)", dstOnly, [](const std::string& folder) {
                 const std::string bytes = bytesOf(observationFile());
                 // The same request as in the Nvx writer above: 2 is create always, and 0x80 is
                 // the value of FILE_ATTRIBUTE_NORMAL.
                 const Qv32Handle file = Qv32FileCreate((folder + "/dst/delf0010.21o").c_str(), kQv32GenericWrite, 2, 0x80,
                                                        0, nullptr, nullptr, 0);
                 if (file == kQv32InvalidHandle) return Outcome{false, ""};
                 const bool written = Qv32FileWrite(file, bytes.data(), bytes.size(), nullptr, nullptr, 0) != 0;
                 return Outcome{Qv32FileClose(file) != 0 && written, ""};
               }};
  // The loop goes over pointers so that it changes the two records themselves and not copies; it
  // has to run before they are moved into the list.
  for (Writer* layer : {&create, &maker}) {
    layer->tellsWhy = false;
    layer->savesAUserDocument = true;
    layer->whole = observation;
  }
  Writer log{"Nvx CNvxLogfile", [](const std::string& folder) {
               std::filesystem::create_directories(folder + "/dst");
               return Placement{folder + "/dst/run.log", ""};
             },
             [](const std::string& folder) {
               platform::fs::ScopedDrive drive('T', folder);
               // The log's name is set by a static call and so outlives this run. It is replaced
               // after the write, while T: is still mapped, so that no later line goes to this
               // folder's log.
               CNvxLogfile::SetLogfile(INVALID_HANDLE_VALUE, "T:\\dst\\run.log");
               const bool written = CNvxLogfile::WriteLogfile("station %d sent\r\n", 7) != 0;
               CNvxLogfile::SetLogfile(INVALID_HANDLE_VALUE, "");
               return Outcome{written, ""};
             }};
  log.tellsWhy = false;
  log.smallOutput = true;
  // A whole page of old lines: a line appended on the full file system needs room of its own.
  log.makeOld = [](const std::string& target) { std::ofstream(target, std::ios::binary) << std::string(4096, 'o'); };
  // The line is searched for, not compared with the whole file, because old lines may stand before
  // it; the 7 in place of %d gives station 7 sent.
  log.whole = [](const std::string& target) { return bytesOf(target).find("station 7 sent\r\n") != std::string::npos; };
  Writer move{"Nvx NvxFileMove", [](const std::string& folder) {
                std::filesystem::create_directories(folder + "/dst");
                return Placement{folder + "/dst/delf0010.21o", copyInto(observationFile(), folder + "/src", "delf0010.21o")};
              },
              [](const std::string& folder) {
                platform::fs::ScopedDrive drive('T', folder);
                return Outcome{NvxFileMove("T:\\src\\delf0010.21o", "T:\\dst\\delf0010.21o") != 0, ""};
              }};
  move.tellsWhy = false;
  move.movesItsSource = true;
  // A rename takes no room: only another file system, full, is a full disk to a move.
  move.smallOutput = true;
  move.whole = observation;
  // The records are moved from here on and must not be used afterwards.
  writers.push_back(std::move(create));
  writers.push_back(std::move(maker));
  writers.push_back(std::move(log));
  writers.push_back(std::move(move));
  return writers;
}

}  // namespace safereplacement
