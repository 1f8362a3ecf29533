// The writers of one file each of the libraries without the maker's file library, driven as
// their callers call them: the file layers' create-always of the basic services library
// (CFileHelper), the office database (OpenFileHandle), Vexa (FileCreate) and the coordinate
// editor (OpenFileHandle); the basic services library's log (Qmt::WriteToLog); the office
// database's moves (MoveFolder, MoveFileOrCopy).

#include "tests/outputs-of-one-run/WriterRows.h"

#include "Components/Basics/FileHelper.h"
#include "Components/Basics/Qmt.h"
#include "Components/OfficeDatabase/Orvik/FileUtil.h"
#include "coordinate-editor/points/FileAccess.h"
#include "data-exchange/application/fileutil/FileHandles.h"
#include "platform/fs/DriveMap.h"

#include <cstdint>
#include <functional>

namespace outputsofonerun {

std::vector<Row> fileLayerRows() {
  return {
      createAlwaysRow("BasicsFileHelperCreateAndTruncate", PathForm::Windows,
                      [](const std::string& path, const std::string& bytes, const std::function<void()>& whileOpen) {
                        CFileHelper file;
                        if (!file.OpenFile(path.c_str(), true, true)) return false;
                        const bool written = file.WriteLine(bytes.c_str(), false, false);
                        whileOpen();
                        file.CloseFile(true);
                        return written;
                      }),
      createAlwaysRow("OrvikOpenFileHandleCreateAlways", PathForm::Native,
                      [](const std::string& path, const std::string& bytes, const std::function<void()>& whileOpen) {
                        // Others may read and write meanwhile, as a caller that shares the file lets them.
                        const int handle = orvik::OpenFileHandle(path.c_str(), orvik::kGenericWrite, orvik::kCreateAlways,
                                                                 0x80, 3);
                        if (handle == orvik::kInvalidHandle) return false;
                        const bool written =
                            orvik::WriteFileBlock(handle, bytes.data(), static_cast<std::uint32_t>(bytes.size())) != 0;
                        whileOpen();
                        return orvik::CloseFileHandle(handle) != 0 && written;
                      }),
      createAlwaysRow("VexaFileCreateCreateAlways", PathForm::Windows,
                      [](const std::string& path, const std::string& bytes, const std::function<void()>& whileOpen) {
                        const platform::fs::ScopedDrive drive('T', path.substr(0, path.rfind('/')));
                        const fileutil::FileHandle handle = fileutil::FileCreate(
                            "T:\\" + path.substr(path.rfind('/') + 1), fileutil::kGenericWrite, fileutil::kCreateAlways, 0x80, 0);
                        if (handle == fileutil::kInvalidHandle) return false;
                        const bool written = fileutil::FileWrite(handle, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
                        whileOpen();
                        return fileutil::FileClose(handle) && written;
                      }),
      // The coordinate editor opens the disk's bytes its lists and dialogs picked: a native path.
      createAlwaysRow("MirelOpenFileHandleCreateAlways", PathForm::Native,
                      [](const std::string& path, const std::string& bytes, const std::function<void()>& whileOpen) {
                        const mirel::FileHandle handle = mirel::OpenFileHandle(path, mirel::kAccessWrite,
                                                                               mirel::FileCreation::CreateAlways,
                                                                               mirel::kAttributeNormal, mirel::kShareNone);
                        if (handle == mirel::kInvalidFileHandle) return false;
                        const bool written = mirel::WriteExactly(handle, bytes.data(), bytes.size());
                        whileOpen();
                        return mirel::CloseFileHandle(handle) && written;
                      }),
      logRow("BasicsWriteToLog",
             [](const std::string& path, const std::string& text) {
               return Qmt::WriteToLog(path.c_str(), "%s", text.c_str());
             }),
      folderMoveRow("OrvikMoveFolder", AcrossFileSystems::FilesOnly,
                    [](const std::string& source, const std::string& target) {
                      return orvik::MoveFolder(source.c_str(), target.c_str(), 1) != 0;
                    }),
      moveRow("OrvikMoveFileOrCopy",
              [](const std::string& source, const std::string& target) {
                return orvik::MoveFileOrCopy(source.c_str(), target.c_str()) != 0;
              }),
  };
}

}  // namespace outputsofonerun
