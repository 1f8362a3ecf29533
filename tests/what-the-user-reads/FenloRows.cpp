// Fenlo: a FIFO dropped on its main window, refused in the box that names it.

#include "tests/what-the-user-reads/ShownTextRow.h"

#include "platform/fs/StoredPath.h"
#include "platform/registry/AppProfile.h"
#include "platform/registry/Registry.h"
#include "settings/tests/UlmIniFixture.h"
#include "software-upload/application/program/FenloApp.h"
#include "software-upload/application/program/MainFrame.h"
#include "software-upload/application/document/SettingsFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <sys/stat.h>

namespace userreads {
namespace {

// The suite's settings with no instrument on its port, registered in the test's registry.
class Suite {
 public:
  Suite() {
    UlmIniAccess::reset();
    suite_.write("Global/ulm.ini", std::string(kBaseIni) + "[COM]\r\nSelected=1\r\nPortname1=COM1\r\nCOM1=\r\n");
    using platform::registry::Hive;
    platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path",
                                    platform::fs::storedPathText(suite_.path() + "/Shared"));
    platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia", "ApplicationPath",
                                    platform::fs::storedPathText(suite_.path()));
  }
  ~Suite() { UlmIniAccess::reset(); }

 private:
  testsupport::TempDir suite_;
};

std::string dropped(const std::string& file, const std::string&) {
  ::mkfifo(file.c_str(), 0600);
  Suite suite;
  testsupport::TempDir runtime;
  testsupport::ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path()};
  testsupport::TempDir programFolder;
  fenlo::setProgramFolder(programFolder.path());
  std::string failure;
  {
    CFenloApp app;
    if (!app.InitInstance({}) || app.Frame() == nullptr) {
      failure = "Fenlo did not start";
    } else {
      const QByteArray bytes(file.data(), static_cast<qsizetype>(file.size()));
      QMimeData data;
      data.setUrls({QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"))});
      QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(app.Frame(), &enter);
      QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(app.Frame(), &drop);
    }
  }
  fenlo::setProgramFolder(std::string());
  platform::registry::setRegistryKey("");
  return failure;
}

}  // namespace

std::vector<Row> rowsUnderTest() {
  Row fifo;
  fifo.program = "Fenlo";
  fifo.place = "the box of a FIFO dropped on the main window";
  fifo.fileName = "管道.frt";
  fifo.reason = "不是普通文件";
  fifo.run = dropped;
  return {fifo};
}

}  // namespace userreads
