// Folder and file names on a medium as the shell name space reads them: every entry it
// lists must address exactly itself in drive-letter form (no name may reach another item),
// the path helpers take every name, a name looked up alone is the listed entry, and a path
// GBK can hold crosses to GBK and back unchanged; a name's text, taken with its folder mapped
// once, leads back to that name.

#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "Nvx/Dll/shell/NvxShellNamespace.h"
#include "fuzz/FuzzWorkspace.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/DriveMap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxNames = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string folder = fuzz::emptyFolder("medium");
  platform::fs::ScopedDrive drive('C', folder);
  for (const std::string& name : fuzz::linesOf(fuzz::asText(data, size), kMaxNames)) {
    if (name.empty() || name.find('/') != std::string::npos || name.find('\0') != std::string::npos) continue;
    const std::string native = folder + "/" + name;
    if (name.size() % 2 == 0) {
      ::mkdir(native.c_str(), 0700);
    } else {
      const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd >= 0) ::close(fd);
    }
    std::string folderPath;
    NvxShellHelper::ConvertPathToFolderPath(("C:\\" + name).c_str(), folderPath);
    NvxShellHelper::StringMatchesFilter(name, 1, 1, static_cast<int>(name.size()), name);
  }
  const std::optional<NvxShellItem> root = NvxShellItemOfPath("C:\\");
  fuzz::require(root.has_value(), "a mapped drive root is an item");
  const std::optional<std::vector<NvxShellItem>> items =
      NvxShellEnumerate(*root, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);
  fuzz::require(items.has_value(), "the medium can be listed");
  const CNvxShellFolderNames names("C:\\");
  for (const NvxShellItem& item : *items) {
    fuzz::require(NvxIsPlainItemName(item.strParseName), "a listed name stays in its folder");
    fuzz::require(NvxShellNativePath(item) == folder + "/" + item.strParseName,
                  "a listed item's path addresses exactly that item");
    const std::optional<NvxShellItem> entry =
        NvxShellFolderEntry(*root, item.strParseName, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);
    fuzz::require(entry && entry->strPath == item.strPath && entry->bFolder == item.bFolder,
                  "a listed name looked up alone is the same entry");
    if (const std::optional<CString> text = names.GbkNameOf(item.strParseName))
      fuzz::require(platform::fs::pathOfGbkText("C:\\" + *text).native() == folder + "/" + item.strParseName,
                    "a name's text in its folder leads to exactly that item");
    if (const std::optional<CString> gbk = NvxGbkPathOfShellPath(item.strPath))
      fuzz::require(NvxShellPathOfGbkPath(*gbk) == item.strPath, "a path GBK can hold comes back unchanged");
    if (item.bFolder) {
      const std::optional<NvxShellItem> again = NvxShellItemOfPath(item.strPath);
      fuzz::require(again && again->strPath == item.strPath, "a listed folder is found again by its path");
    }
  }
  return 0;
}
