// The HandTable's rows of the questions: a question that would lose data, answered with
// Enter on the keyboard as the X server hands it to the box the window manager made active,
// keeps the data; read back from the disk.

#include "Nvx/Dll/shell/NvxShellDelete.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/QtPromptPort.h"
#include "tools/testsupport/DisplayKeys.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/HandTable.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>

namespace {

// Presses Enter on the keyboard once a question is shown and the window manager has made it
// the active window. A box the key did not end is closed after a while (and the row fails),
// so that a failing row does not wait for a hand that never comes.
class EnterOnTheQuestion {
 public:
  EnterOnTheQuestion() {
    since_.start();
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeWindow());
      if (box != nullptr && box->isVisible() && presses == 0) {
        ++presses;
        text = box->text();
        pressed = testsupport::pressOnDisplay(Qt::Key_Return);
        since_.restart();
      } else if (box != nullptr && box->isVisible() && since_.elapsed() > 8000) {
        gaveUp = true;
        box->done(0);
      }
    });
    poll_.start(50);
  }
  int presses = 0;
  bool pressed = false;
  bool gaveUp = false;
  QString text;

 private:
  QTimer poll_;
  QElapsedTimer since_;
};

// The explorer's Delete on one file, no recycle bin: the question is the system's own, and
// Enter answers it with No, the answer that keeps the file.
void enterKeepsAFileTheDeleteQuestionAsksAbout() {
  testsupport::ScopedRegistry registry;
  platform::ui::Application app("Nvx220");
  auto* frame = new platform::ui::MainFrame(128, false);
  frame->setWindowTitle(QStringLiteral("Main window"));
  frame->resize(640, 480);
  app.SetMainWnd(frame);
  ASSERT_TRUE(hand::activate(frame));
  platform::ui::QtPromptPort port;
  testsupport::TempDir dir;
  const std::string file = dir.write("Survey/Station 7.tesk", "the station's measurements\n");
  EnterOnTheQuestion hand;
  platform::ui::ListedRows rows(std::filesystem::path(file).parent_path());
  rows.add("Station 7.tesk", platform::fs::identityOf(file));
  const int deleted = NvxShellDeleteFiles(rows, FALSE, frame);
  EXPECT_EQ(hand.presses, 1) << "no question became the active window";
  EXPECT_TRUE(hand.pressed) << "the display did not take the key";
  EXPECT_FALSE(hand.gaveUp) << "Enter did not answer the question";
  EXPECT_TRUE(hand.text.contains(QStringLiteral("Station 7.tesk"))) << hand.text.toStdString();
  EXPECT_EQ(deleted, 0) << "Enter deleted the file";
  EXPECT_EQ(dir.read("Survey/Station 7.tesk"), "the station's measurements\n");
  delete frame;
}

std::vector<hand::Row> questionRows() {
  return {
      {"EnterOnADeleteQuestionKeepsTheFile", "the question before the explorer deletes a file (no recycle bin)",
       "Enter on the keyboard, through the X server, once the question is the active window",
       "No, the answer that keeps the data: the file is there with its bytes", enterKeepsAFileTheDeleteQuestionAsksAbout},
  };
}

}  // namespace

HAND_TABLE_ROWS(Questions, questionRows);
