// The writers of one file each of the libraries without the maker's file library, as their
// callers call them: the file layers' create-always (the basic services library's text file,
// the office database's and Vexa's handles) writing the observation file's bytes, the basic
// services library's log, and the moves (platform/fs's one move, the office database's).

#include "tests/safe-replacement/Writer.h"

#include "Components/Basics/FileHelper.h"
#include "Components/Basics/Qmt.h"
#include "Components/OfficeDatabase/Orvik/FileUtil.h"
#include "data-exchange/application/fileutil/FileHandles.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/MoveFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

namespace safereplacement {
namespace {

// The observation file written anew at dst/delf0010.21o through a layer's create-always: it
// reads no file of its own, and follows a link at the name as Windows' CreateFile does (unless
// the layer refuses a link: followsLinks false).
Writer createAlways(const std::string& name, std::function<bool(const std::string&, const std::string&)> write,
                    bool followsLinks = true) {
  Writer writer{name,
                [](const std::string& folder) {
                  std::filesystem::create_directories(folder + "/dst");
                  return Placement{folder + "/dst/delf0010.21o", ""};
                },
                [write](const std::string& folder) {
                  return Outcome{write(folder + "/dst/delf0010.21o", bytesOf(observationFile())), ""};
                }};
  writer.tellsWhy = false;
  writer.savesAUserDocument = followsLinks;
  writer.whole = [](const std::string& target) { return bytesOf(target) == bytesOf(observationFile()); };
  return writer;
}

// The observation file moved from src to dst.
Writer move(const std::string& name, std::function<bool(const std::string&, const std::string&)> moveFile) {
  Writer writer{name,
                [](const std::string& folder) {
                  std::filesystem::create_directories(folder + "/dst");
                  return Placement{folder + "/dst/delf0010.21o",
                                   copyInto(observationFile(), folder + "/src", "delf0010.21o")};
                },
                [moveFile](const std::string& folder) {
                  return Outcome{moveFile(folder + "/src/delf0010.21o", folder + "/dst/delf0010.21o"), ""};
                }};
  writer.tellsWhy = false;
  writer.movesItsSource = true;
  // A rename takes no room: only another file system, full, is a full disk to a move.
  writer.smallOutput = true;
  writer.whole = [](const std::string& target) { return bytesOf(target) == bytesOf(observationFile()); };
  return writer;
}

}  // namespace

std::vector<Writer> fileLayerWriters() {
  Writer log{"Basics Qmt::WriteToLog",
             [](const std::string& folder) {
               std::filesystem::create_directories(folder + "/dst");
               return Placement{folder + "/dst/run.log", ""};
             },
             [](const std::string& folder) {
               return Outcome{Qmt::WriteToLog((folder + "/dst/run.log").c_str(), "station %d sent", 7), ""};
             }};
  log.tellsWhy = false;
  log.smallOutput = true;
  // A whole page of old lines: a line appended on the full file system needs room of its own.
  log.makeOld = [](const std::string& target) { std::ofstream(target, std::ios::binary) << std::string(4096, 'o'); };
  log.whole = [](const std::string& target) { return bytesOf(target).find("station 7 sent\r\n") != std::string::npos; };
  return {
      createAlways("Basics CFileHelper (create, truncate)",
                   [](const std::string& path, const std::string& bytes) {
                     CFileHelper file;
                     if (!file.OpenFile(path.c_str(), true, true)) return false;
                     const bool written = file.WriteLine(bytes.c_str(), false, false);
                     file.CloseFile(true);
                     return written && bytesOf(path) == bytes;
                   }),
      createAlways("Orvik OpenFileHandle (create always)",
                   [](const std::string& path, const std::string& bytes) {
                     const int handle =
                         orvik::OpenFileHandle(path.c_str(), orvik::kGenericWrite, orvik::kCreateAlways, 0x80, 0);
                     if (handle == orvik::kInvalidHandle) return false;
                     const bool written =
                         orvik::WriteFileBlock(handle, bytes.data(), static_cast<std::uint32_t>(bytes.size())) != 0;
                     return orvik::CloseFileHandle(handle) != 0 && written;
                   },
                   false),
      createAlways("Vexa FileCreate (create always)",
                   [](const std::string& path, const std::string& bytes) {
                     const platform::fs::ScopedDrive drive('T', std::filesystem::path(path).parent_path().string());
                     const fileutil::FileHandle handle = fileutil::FileCreate(
                         "T:\\delf0010.21o", fileutil::kGenericWrite, fileutil::kCreateAlways, 0x80, 0);
                     if (handle == fileutil::kInvalidHandle) return false;
                     const bool written = fileutil::FileWrite(handle, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
                     return fileutil::FileClose(handle) && written;
                   }),
      std::move(log),
      move("platform/fs moveFile",
           [](const std::string& source, const std::string& target) {
             return static_cast<bool>(platform::fs::moveFile(source, target, platform::fs::ExistingTarget::Replace));
           }),
      move("Orvik MoveFileOrCopy",
           [](const std::string& source, const std::string& target) {
             return orvik::MoveFileOrCopy(source.c_str(), target.c_str()) != 0;
           }),
  };
}

}  // namespace safereplacement
