// Where Fenlo's windows open: the install wizard, the folder dialog of 保存配置 and a message
// box asked while no window is active (an upload's box from its worker thread) stand centred
// on the main window, not on the screen.

#include "FenloFixture.h"

#include "platform/ui/QtPromptPort.h"
#include "software-upload/application/document/WorkerRun.h"
#include "software-upload/application/wizard/sheet/InstWizardPropertySheet.h"
#include "software-upload/engine/UploadTexts.h"
#include "tools/testsupport/ModalScript.h"

#include <QAction>
#include "platform/ui/FileDialog.h"
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// Within a few pixels of the main window's centre (the screen's is far away).
bool centredOn(const QWidget& window, const QWidget& over) {
  const QPoint off = window.frameGeometry().center() - over.frameGeometry().center();
  return off.manhattanLength() < 40;
}

class Centring : public FenloTest {
 protected:
  void SetUp() override {
    assign("OstraF");
    startApp();
    ASSERT_TRUE(started_);
    frame().resize(500, 400);
    frame().move(10, 10);
    frame().show();
  }
};

TEST_F(Centring, TheWizardStandsOnTheMainWindow) {
  bool centred = false;
  EXPECT_TRUE(testsupport::whileModal<fenlo::CInstWizardPropertySheet>(
      [&](fenlo::CInstWizardPropertySheet& sheet) {
        centred = sheet.parentWidget() == &frame() && centredOn(sheet, frame());
        sheet.reject();
      },
      [&] { frame().CommandAction(fenlo::ID_TRANSFER_FILES)->trigger(); }));
  EXPECT_TRUE(centred);
}

// 保存配置 asks for the folder the configuration goes to.
TEST_F(Centring, TheConfigurationFolderDialogStandsOnTheMainWindow) {
  frame().resize(900, 700);  // room for the dialog, whose centre then is the window's
  bool centred = false;
  EXPECT_TRUE(testsupport::whileModal<platform::ui::FileDialog>(
      [&](platform::ui::FileDialog& dialog) {
        centred = dialog.parentWidget() == &frame() && centredOn(dialog, frame());
        dialog.reject();
      },
      [&] {
        QAction* save = frame().CommandAction(fenlo::ID_SAVE_CONFIGURATION);
        ASSERT_TRUE(save->isEnabled());
        save->trigger();
      }));
  EXPECT_TRUE(centred);
}

TEST_F(Centring, AWorkersMessageBoxWithNoActiveWindowStandsOnTheMainWindow) {
  platform::ui::QtPromptPort boxes;
  // The user went to another program while the upload runs.
  QApplication::processEvents();
  QApplication::setActiveWindow(nullptr);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  bool seen = false, centred = false;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    seen = true;
    centred = box->parentWidget() == &frame() && centredOn(*box, frame());
    box->button(QMessageBox::Ok)->click();
  });
  answer.start(5);
  fenlo::runOnWorker([] {
    upload::showMessage(61208);
    return 0;
  });
  EXPECT_TRUE(seen);
  EXPECT_TRUE(centred);
}

}  // namespace
