// The library's load step, run when the shared library is loaded (before the host's code
// can call it): the registered messages first, then the start-up: the library's resource
// module (named Nvx220, its file the loaded library, its strings the library's table and
// its dialog templates those of dialogs/NvxDialogs.rc),
// made the library resource module, and the time-zone settings taken from TZ. Once the host
// has an application with windows, the library's message boxes go through the Qt prompt
// port (unless the host installed a port of its own): a host that installs none still
// asks its user instead of taking answers nobody gave.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx220ChineseStrings.h"
#include "Nvx220Strings.h"
#include "Nvx220Dialogs.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/QtPromptPort.h"

#include <QApplication>
#include <ctime>
#include <dlfcn.h>
#include <string>

namespace {

std::string libraryFile() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&NvxGetNvxResourceHandle), &info) == 0 || !info.dli_fname) return {};
  return info.dli_fname;
}

// Runs when the host's application object is made (at once when it exists already); the
// port goes with the application.
void installPromptPort() {
  QCoreApplication* application = QCoreApplication::instance();
  if (!qobject_cast<QApplication*>(application) || platform::prompt::port() != nullptr) return;
  auto* port = new platform::ui::QtPromptPort;
  QObject::connect(application, &QObject::destroyed, [port] { delete port; });
}

struct LibraryLoad {
  LibraryLoad() {
    qAddPreRoutine(installPromptPort);
    NvxRegisterMessages();
    Nvx220Strings();
    Nvx220ChineseStrings();
    NvxSetNvxResourceHandle(platform::ui::resourceModule("Nvx220", libraryFile()));
    Nvx220Dialogs(NvxGetNvxResourceHandle());
    ::tzset();
  }
};

const LibraryLoad load;

}  // namespace
