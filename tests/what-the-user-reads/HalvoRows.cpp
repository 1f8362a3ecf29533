// Halvo: an intersection-point table opened with the alignment editor's 打开 that is too large
// to be one, named in the box that says so.

#include "tests/what-the-user-reads/ShownTextRow.h"

#include "road-alignment/app/FixPtView.h"
#include "road-alignment/app/HalvoApp.h"
#include "road-alignment/app/HalvoFrame.h"
#include "road-alignment/app/HalvoIds.h"
#include "road-alignment/engine/AlignmentFile.h"
#include "tools/testsupport/FileDialogSteps.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <fstream>

#include <unistd.h>

namespace userreads {
namespace {

// The entry of a menu of the bar, by the texts the user reads.
QAction* menuEntry(halvo::CMainFrame& frame, const QString& menu, const QString& entry) {
  for (QAction* top : frame.menuBar()->actions()) {
    if (!top->menu() || top->text() != menu) continue;
    emit top->menu()->aboutToShow();
    for (QAction* action : top->menu()->actions())
      if (action->text() == entry) return action;
  }
  return nullptr;
}

std::string openTooLarge(const std::string& file, const std::string& drivePath) {
  std::ofstream(file, std::ios::binary) << "0,4000,5000,0,0,0,0\r\n";
  if (::truncate(file.c_str(), static_cast<off_t>(halvo::kTableFileLimit) + 1) != 0) return "no file";
  testsupport::TempDir runtime;
  testsupport::ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path()};
  halvo::CHalvoApp app;
  if (!app.InitInstance({})) return "Halvo did not start";
  QAction* editor = menuEntry(*app.MainFrame(), QString::fromUtf8("预处理(&P)"), QString::fromUtf8("平面定线"));
  if (editor == nullptr) return "no 平面定线";
  editor->trigger();
  testsupport::ModalScripts dialogs;
  dialogs.add(testsupport::fileDialogStep(QString::fromStdString(drivePath), nullptr, true));
  QTest::mouseClick(app.MainFrame()->alignmentEditor()->GetDlgItem(halvo::IDC_IP_OPEN), Qt::LeftButton);
  return dialogs.shown() == 1 ? std::string() : "the file dialog did not open";
}

}  // namespace

std::vector<Row> rowsUnderTest() {
  return {Row{.program = "Halvo",
              .place = "the box of an intersection-point table too large to open",
              .fileName = "大.ipt",
              .reason = "大于此类文件最多可有的",
              .run = openTooLarge}};
}

}  // namespace userreads
