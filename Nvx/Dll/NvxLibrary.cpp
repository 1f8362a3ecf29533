// The library's load step, run when the shared library is loaded (before the host's code
// can call it): the registered messages first, then the start-up: the library's resource
// module (named Nvx220, its file the loaded library, its strings the library's table and
// its dialog templates those of dialogs/NvxDialogs.rc),
// made the library resource module, and the time-zone settings taken from TZ.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx220Strings.h"
#include "Nvx220Dialogs.h"

#include <ctime>
#include <dlfcn.h>
#include <string>

namespace {

std::string libraryFile() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&NvxGetNvxResourceHandle), &info) == 0 || !info.dli_fname) return {};
  return info.dli_fname;
}

struct LibraryLoad {
  LibraryLoad() {
    NvxRegisterMessages();
    Nvx220Strings();
    NvxSetNvxResourceHandle(platform::ui::resourceModule("Nvx220", libraryFile()));
    Nvx220Dialogs(NvxGetNvxResourceHandle());
    ::tzset();
  }
};

const LibraryLoad load;

}  // namespace
