// The writers of one file each of the class library and of the maker's file library under it,
// driven through drive paths as a program calls them: create-always through NvxFileCreate and
// Qv32FileCreate, the library's log (CNvxLogfile), its file move (NvxFileMove) and its folder
// moves (NvxFileMove and NvxDirectoryMove of a folder, the shell's rename in place).

#include "tests/outputs-of-one-run/WriterRows.h"

#include "Nvx/Dll/NvxLogfile.h"
#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "maker/qv32220/Qv32220.h"
#include "platform/fs/DriveMap.h"
#include "platform/text/GbkPath.h"

#include <functional>

namespace outputsofonerun {
namespace {

// The drive path of a native path, as the library's engine text (GBK): its folder as a
// drive, its name in it.
struct OnDrive {
  explicit OnDrive(const std::string& path, char letter = 'T')
      : drive(letter, path.substr(0, path.rfind('/'))),
        path(std::string(1, letter) + ":\\" +
             platform::text::gbkFromDiskName(path.substr(path.rfind('/') + 1)).value_or(std::string())) {}
  platform::fs::ScopedDrive drive;
  std::string path;
};

}  // namespace

std::vector<Row> classLibraryFileRows() {
  return {
      createAlwaysRow("NvxFileCreateCreateAlways", PathForm::Windows,
                      [](const std::string& path, const std::string& bytes, const std::function<void()>& whileOpen) {
                        const OnDrive at(path);
                        HANDLE file = NvxFileCreate(at.path, GENERIC_WRITE, 2, FILE_ATTRIBUTE_NORMAL, 0);
                        if (file == INVALID_HANDLE_VALUE) return false;
                        const bool written = NvxFileWrite(file, bytes.data(), static_cast<DWORD>(bytes.size())) != 0;
                        whileOpen();
                        return NvxFileClose(file) != 0 && written;
                      }),
      createAlwaysRow("Qv32FileCreateCreateAlways", PathForm::Windows,
                      [](const std::string& path, const std::string& bytes, const std::function<void()>& whileOpen) {
                        const Qv32Handle file =
                            Qv32FileCreate(path.c_str(), kQv32GenericWrite, 2, 0x80, 0, nullptr, nullptr, 0);
                        if (file == kQv32InvalidHandle) return false;
                        const bool written = Qv32FileWrite(file, bytes.data(), bytes.size(), nullptr, nullptr, 0) != 0;
                        whileOpen();
                        return Qv32FileClose(file) != 0 && written;
                      }),
      logRow("NvxLogfile",
             [](const std::string& path, const std::string& text) {
               const OnDrive at(path);
               CNvxLogfile::SetLogfile(INVALID_HANDLE_VALUE, at.path.c_str());
               const bool written = CNvxLogfile::WriteLogfile("%s\r\n", text.c_str()) != 0;
               CNvxLogfile::SetLogfile(INVALID_HANDLE_VALUE, "");
               return written;
             }),
      folderMoveRow("NvxFileMoveOfAFolder", AcrossFileSystems::Refused,
                    [](const std::string& source, const std::string& target) {
                      const OnDrive from(source, 'S');
                      const OnDrive to(target, 'T');
                      return NvxFileMove(from.path, to.path) != 0;
                    }),
      folderMoveRow("NvxDirectoryMove", AcrossFileSystems::Carried,
                    [](const std::string& source, const std::string& target) {
                      const OnDrive from(source, 'S');
                      const OnDrive to(target, 'T');
                      return NvxDirectoryMove(from.path, to.path) != 0;
                    }),
      folderMoveRow("NvxShellRename", AcrossFileSystems::Refused,
                    [](const std::string& source, const std::string& target) {
                      return NvxRenameNoReplace(source, target);
                    }),
      moveRow("NvxFileMove",
              [](const std::string& source, const std::string& target) {
                const OnDrive from(source, 'S');
                const OnDrive to(target, 'T');
                return NvxFileMove(from.path, to.path) != 0;
              }),
  };
}

}  // namespace outputsofonerun
