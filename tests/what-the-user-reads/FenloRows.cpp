// Fenlo: a FIFO dropped on its main window, refused in the box that names it.

#include "tests/what-the-user-reads/ShownTextRow.h"

#include "platform/registry/AppProfile.h"
#include "settings/tests/UlmIniFixture.h"
#include "software-upload/application/document/SettingsFiles.h"
#include "software-upload/application/program/FenloApp.h"
#include "software-upload/application/program/MainFrame.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <sys/stat.h>

namespace userreads {
namespace {

// Drops the file on the window of Fenlo started in this process, on a run-time and program
// folder of its own.
std::string dropped(const std::string& file, const std::string&) {
  ::mkfifo(file.c_str(), 0600);
  SuiteWithoutInstrument suite;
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
  return {Row{.program = "Fenlo",
              .place = "the box of a FIFO dropped on the main window",
              .fileName = "管道.frt",
              .reason = "不是普通文件",
              .run = dropped}};
}

}  // namespace userreads
