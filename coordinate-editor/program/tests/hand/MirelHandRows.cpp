// Mirel's rows of the HandTable: a point file open in the main window under openbox, a value
// typed into a cell of its grid and the cell left by the hand in one of the ways a Windows
// user leaves it; the outcome read back from the file the save question wrote.

#include "coordinate-editor/program/tests/MirelFixture.h"

#include "coordinate-editor/program/MirelApp.h"
#include "coordinate-editor/program/MirelFrames.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandTarget.h"
#include "tools/testsupport/FileDialogSteps.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/HandTable.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/WindowManager.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <filesystem>
#include <functional>

namespace {

const orvik::CApplicationInfo kMirel{"/opt/suite/Mirel", "Terrak\\Gradia"};

// Mirel with the sample point file 点.tesk open, its main window shown and active.
class MirelDesk : public MirelTest {
 public:
  MirelDesk() {
    platform::registry::setRegistryKey("");
    std::filesystem::create_directories(folder());
    std::filesystem::copy_file(TERRAK_TESTDATA_DIR "/codelist/points-metres.tesk", source());
    started_ = app_.InitInstance({}, kMirel);
    if (!started_) return;
    hand::activate(&frame());
    dialogs_.add(testsupport::fileDialogStep(QString::fromStdString(source())));
    frame().UpdateCommandUi();
    frame().CommandAction(platform::ui::ID_FILE_OPEN)->trigger();
    QTest::qWait(100);
  }
  void TestBody() override {}

  bool started() const { return started_; }
  CMainFrame& frame() { return *app_.MainFrame(); }
  CMirelView* view() { return dynamic_cast<CMirelView*>(frame().GetActiveView()); }
  std::string folder() const { return work_.path() + "/测量"; }
  std::string source() const { return folder() + "/点.tesk"; }
  std::string copy() const { return folder() + "/点存.tesk"; }
  testsupport::ModalScripts& dialogs() { return dialogs_; }

  // X of the first point of the file at path, as Mirel reads it.
  static double firstX(const std::string& path) {
    CMirelDoc document;
    if (!document.OnOpenDocument(path) || document.GetPoints().empty()) return 0.0;
    return document.GetPoints().front().x;
  }

 private:
  testsupport::TempDir runtime_;
  testsupport::ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path()};
  testsupport::TempDir work_;
  testsupport::ModalScripts dialogs_;
  CMirelApp app_;
  bool started_ = false;
};

// "7.5" typed into the X cell of the first point (a click on it, the keys), the cell left by
// leave(desk); then, if the main window is still open, its close box. The save question is
// answered Yes, its Save As names 点存.tesk: the question came once, and the file saved holds
// 7.5.
void typedThenLeft(const std::function<void(MirelDesk&)>& leave) {
  MirelDesk desk;
  ASSERT_TRUE(desk.started());
  CMirelView* view = desk.view();
  ASSERT_NE(view, nullptr);
  CSpreadSheet& grid = view->Grid();
  ASSERT_TRUE(hand::activate(&desk.frame()));
  hand::click(&grid, grid.model()->index(0, 1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.hasFocus(); }, 5000));
  hand::type(QStringLiteral("7.5"));
  ASSERT_TRUE(grid.GetEditMode()) << "the keys went into the cell";
  desk.prompt_.queue(platform::prompt::Answer::Yes);
  desk.dialogs().add(testsupport::fileDialogStep(QString::fromStdString(desk.copy())));
  leave(desk);
  if (desk.frame().isVisible()) testsupport::WindowManager::close(&desk.frame());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !desk.frame().isVisible(); }, 10000)) << "Mirel ended";
  EXPECT_EQ(desk.prompt_.shown().size(), 1u) << "the save question";
  ASSERT_TRUE(std::filesystem::exists(desk.copy()));
  EXPECT_DOUBLE_EQ(MirelDesk::firstX(desk.copy()), 7.5);
}

std::vector<hand::Row> mirelRows() {
  return {
      {"CellLeftByAltF4", "Mirel's grid, \"7.5\" typed into the X of the first point", "Alt+F4, Yes, Save As",
       "the save question came, the file saved holds 7.5", [] {
         typedThenLeft([](MirelDesk& desk) {
           QTest::keyPress(hand::focus(), Qt::Key_Alt, Qt::AltModifier);
           testsupport::WindowManager::close(&desk.frame());
           QTest::qWait(100);
           if (QWidget* focus = hand::focus()) QTest::keyRelease(focus, Qt::Key_Alt);
         });
       }},
      {"CellLeftByTheDocumentsCloseBox", "Mirel's grid, \"7.5\" typed into the X of the first point",
       "a click on the document window's close box, Yes, Save As, then the main window's close box",
       "the save question came, the file saved holds 7.5", [] {
         typedThenLeft([](MirelDesk& desk) {
           QMdiSubWindow* document = desk.frame().MDIGetActive();
           ASSERT_NE(document, nullptr);
           QStyleOptionTitleBar bar;
           bar.initFrom(document);
           bar.titleBarFlags = document->windowFlags();
           bar.titleBarState = document->windowState() | Qt::WindowActive;
           bar.state |= QStyle::State_Active;
           bar.subControls = QStyle::SC_All;
           bar.rect = QRect(0, 0, document->width(),
                            document->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, document));
           const QRect box =
               document->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, document);
           // The hand comes over the box before it presses it, as the box is pressed only under the mouse.
           QTest::mouseMove(document, box.center());
           QTest::mouseClick(document, Qt::LeftButton, {}, box.center());
           EXPECT_TRUE(QTest::qWaitFor([&] { return desk.frame().MDIGetActive() == nullptr; }, 10000))
               << "the document window closed";
         });
       }},
      {"CellLeftByAltF", "Mirel's grid, \"7.5\" typed into the X of the first point",
       "Alt+F, Escape, the close box, Yes, Save As", "the save question came, the file saved holds 7.5", [] {
         typedThenLeft([](MirelDesk&) {
           hand::key(Qt::Key_F, Qt::AltModifier);
           QTest::qWait(100);
           hand::key(Qt::Key_Escape);
         });
       }},
  };
}

}  // namespace

HAND_TABLE_ROWS(Mirel, mirelRows);
