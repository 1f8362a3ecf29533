// CNvxDialogAbout made from the library's template: the optional buttons' slots, the
// comments and trademarks sharing their area, the shortened application name, the version
// values of a module (a missing one leaves its field empty), the System Info button, the
// animation on the test clock and the puzzle opened by Shift and a double click.
#include "Nvx/Dll/dialogs/NvxDialogAbout.h"

#include "Nvx/Dll/NvxClockTimer.h"
#include "Nvx/Dll/NvxMessages.h"
#include "maker/qv32220/VersionInfo.h"
#include "platform/process/Clock.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Window.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
namespace reg = platform::registry;

// The test program itself: a suite binary with its version section.
HINSTANCE thisProgram() {
  // The executable's path goes along with the name so that version values can be read from it; a
  // module made from a name alone yields empty fields.
  return ui::resourceModule("NvxAboutTestProgram", QCoreApplication::applicationFilePath().toStdString());
}

// The probe makes the two hot rectangles and the button slots reachable for the tests and adds
// short readers for the controls. The constructors are inherited, so it is built just like the
// dialog itself.
class ProbeAbout : public CNvxDialogAbout {
 public:
  using CNvxDialogAbout::CNvxDialogAbout;
  using CNvxDialogAbout::AnimationHotRect;
  using CNvxDialogAbout::PuzzleHotRect;
  QRect at(UINT id) const { return GetDlgItem(static_cast<int>(id))->geometry(); }
  // isHidden tells whether the control would stay hidden when its parent shows. isVisible would be
  // false for every control here, because most of these tests never show the dialog.
  bool shown(UINT id) const { return !GetDlgItem(static_cast<int>(id))->isHidden(); }
  // The cast gives null for anything but a label, so pass only the ids of text fields.
  QString text(UINT id) const { return qobject_cast<QLabel*>(GetDlgItem(static_cast<int>(id)))->text(); }
  QRect slot(int i) const { return m_rcButtonSlots[static_cast<std::size_t>(i)]; }
  // The probes live on the stack, so deleting itself is switched off before the window exists. The
  // modeless window lets a test inspect the controls without running a modal loop.
  BOOL BuildModeless() {
    AutoDelete(FALSE);
    return Create(NvxGetNvxResourceHandle(), nullptr);
  }
  // The x coordinate goes into the low word and y into the high word, in the dialog's own
  // coordinates. A negative value, possible for a point just outside a hot area, keeps its low 16
  // bits and reads back correctly as a signed number.
  void send(UINT message, WPARAM flags, const QPoint& at) {
    ui::SendMessage(GetSafeHwnd(), message, flags,
                    MAKELPARAM(static_cast<unsigned>(at.x()), static_cast<unsigned>(at.y())));
  }
};

class DialogAboutTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for every test, so this object exists before a test's dialogs
  // are made and outlives them.
  testsupport::ScopedRegistry registry;
};

// The slots are fixed places and the visible buttons fill them from the top. With System Info
// hidden, Version Info moves from slot 0's successor into slot 0 and Support from slot 2 into slot
// 1; showing it again pushes both back.
TEST_F(DialogAboutTest, OptionalButtonsStackUnderOkAndCloseUpWhenOneHides) {
  ProbeAbout about(thisProgram());
  // These two buttons are off unless asked for, so they are switched on before the window is
  // built.
  about.ShowVersionInfoButton(TRUE);
  about.ShowSupportButton(TRUE);
  ASSERT_TRUE(about.BuildModeless());
  const QRect ok = about.at(1);
  const UINT buttons[] = {CNvxDialogAbout::IDC_SYSTEM_INFO, CNvxDialogAbout::IDC_VERSION_INFO,
                          CNvxDialogAbout::IDC_SUPPORT};
  // Starts at OK's bottom edge and moves on to each button's bottom, so every button has to lie
  // wholly below the one before it.
  int above = ok.bottom();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(about.shown(buttons[i])) << i;
    EXPECT_EQ(about.slot(i), about.at(buttons[i])) << i;
    EXPECT_EQ(ok.left(), about.at(buttons[i]).left()) << i;
    EXPECT_GT(about.at(buttons[i]).top(), above) << i;
    above = about.at(buttons[i]).bottom();
  }
  about.ShowSystemInfoButton(FALSE);
  EXPECT_FALSE(about.shown(CNvxDialogAbout::IDC_SYSTEM_INFO));
  EXPECT_EQ(about.slot(0), about.at(CNvxDialogAbout::IDC_VERSION_INFO));
  EXPECT_EQ(about.slot(1), about.at(CNvxDialogAbout::IDC_SUPPORT));
  about.ShowSystemInfoButton(TRUE);
  EXPECT_EQ(about.slot(0), about.at(CNvxDialogAbout::IDC_SYSTEM_INFO));
  EXPECT_EQ(about.slot(2), about.at(CNvxDialogAbout::IDC_SUPPORT));
}

TEST_F(DialogAboutTest, ByDefaultOnlySystemInfoShowsInTheFirstSlot) {
  ProbeAbout about(thisProgram());
  ASSERT_TRUE(about.BuildModeless());
  EXPECT_TRUE(about.shown(CNvxDialogAbout::IDC_SYSTEM_INFO));
  EXPECT_FALSE(about.shown(CNvxDialogAbout::IDC_VERSION_INFO));
  EXPECT_FALSE(about.shown(CNvxDialogAbout::IDC_SUPPORT));
  EXPECT_EQ(about.slot(0), about.at(CNvxDialogAbout::IDC_SYSTEM_INFO));
  EXPECT_FALSE(about.shown(CNvxDialogAbout::IDC_APP_NAME)) << "the name is painted, its field only marks the place";
}

TEST_F(DialogAboutTest, AHiddenLargeFieldGivesItsAreaToTheOther) {
  ProbeAbout about(thisProgram());
  ASSERT_TRUE(about.BuildModeless());
  // Both rectangles are taken before anything is hidden, because the later checks compare with
  // this first layout.
  const QRect comments = about.at(CNvxDialogAbout::IDC_COMMENTS);
  const QRect trademarks = about.at(CNvxDialogAbout::IDC_LEGAL_TRADEMARKS);
  ASSERT_LT(comments.bottom(), trademarks.top());
  about.ShowComments(FALSE);
  EXPECT_FALSE(about.shown(CNvxDialogAbout::IDC_COMMENTS));
  // The expected rectangle keeps the trademarks' left, right and bottom edges and takes only its
  // top from the comments, so the gap between the two fields is filled as well.
  EXPECT_EQ(QRect(QPoint(trademarks.left(), comments.top()), trademarks.bottomRight()),
            about.at(CNvxDialogAbout::IDC_LEGAL_TRADEMARKS));
  about.ShowComments(TRUE);
  EXPECT_TRUE(about.shown(CNvxDialogAbout::IDC_COMMENTS));
  EXPECT_EQ(trademarks, about.at(CNvxDialogAbout::IDC_LEGAL_TRADEMARKS));
  about.ShowLegalTrademarks(FALSE);
  EXPECT_FALSE(about.shown(CNvxDialogAbout::IDC_LEGAL_TRADEMARKS));
  // The other way round, the comments keep their top left corner and their width and grow down to
  // the trademarks' bottom edge.
  EXPECT_EQ(QRect(comments.topLeft(), QPoint(comments.right(), trademarks.bottom())),
            about.at(CNvxDialogAbout::IDC_COMMENTS));
  about.ShowLegalTrademarks(TRUE);
  EXPECT_EQ(comments, about.at(CNvxDialogAbout::IDC_COMMENTS));
}

TEST_F(DialogAboutTest, HiddenCommentsBeforeTheWindowLeaveTheAreaToTheTrademarks) {
  // An unchanged second dialog supplies the normal layout, since the dialog under test hides its
  // fields before it has a window and never has that layout to measure. What was hidden early must
  // be applied when the window is built.
  ProbeAbout reference(thisProgram());
  ASSERT_TRUE(reference.BuildModeless());
  ProbeAbout about(thisProgram());
  about.ShowComments(FALSE);
  about.ShowCompanyName(FALSE);
  ASSERT_TRUE(about.BuildModeless());
  EXPECT_FALSE(about.shown(CNvxDialogAbout::IDC_COMMENTS));
  EXPECT_FALSE(about.shown(CNvxDialogAbout::IDC_COMPANY_NAME));
  EXPECT_TRUE(about.shown(CNvxDialogAbout::IDC_LEGAL_COPYRIGHT));
  EXPECT_EQ(reference.at(CNvxDialogAbout::IDC_COMMENTS).top(), about.at(CNvxDialogAbout::IDC_LEGAL_TRADEMARKS).top());
  EXPECT_EQ(reference.at(CNvxDialogAbout::IDC_LEGAL_TRADEMARKS).bottom(),
            about.at(CNvxDialogAbout::IDC_LEGAL_TRADEMARKS).bottom());
}

TEST_F(DialogAboutTest, TheVersionValuesOfTheModuleFillTheFieldsAndAMissingOneLeavesItEmpty) {
  // The product version is read directly from the same module and must not be empty; otherwise the
  // comparison below would also pass with two empty strings.
  CQv32FileVersionInfo info;
  ASSERT_NE(0, info.Open(thisProgram()));
  char product[256] = {};
  ASSERT_NE(0, info.GetProductVersion(product, sizeof product));
  ASSERT_STRNE("", product);
  ProbeAbout about(thisProgram());
  ASSERT_TRUE(about.BuildModeless());
  EXPECT_EQ(QString::fromLatin1(product), about.text(CNvxDialogAbout::IDC_PRODUCT_VERSION));
  // The test program's version section holds none of these values, so their labels must be blank
  // rather than keep text from the template.
  for (UINT missing : {CNvxDialogAbout::IDC_LEGAL_COPYRIGHT, CNvxDialogAbout::IDC_COMPANY_NAME,
                       CNvxDialogAbout::IDC_FILE_DESCRIPTION, CNvxDialogAbout::IDC_SPECIAL_BUILD,
                       CNvxDialogAbout::IDC_COMMENTS, CNvxDialogAbout::IDC_LEGAL_TRADEMARKS})
    EXPECT_EQ(QString(), about.text(missing)) << missing;
  // A module without a file has no values at all.
  ProbeAbout fileless(ui::resourceModule("NvxAboutTestNoFile"));
  ASSERT_TRUE(fileless.BuildModeless());
  EXPECT_EQ(QString(), fileless.text(CNvxDialogAbout::IDC_PRODUCT_VERSION));
}

TEST_F(DialogAboutTest, TheCaptionEndsInTheApplicationsNameAndALongNameIsShortened) {
  // The long name is in force only while the constructor runs, yet the caption shows it later, so
  // the dialog takes the name at construction. It is put back at once to keep other tests
  // unaffected.
  const QString saved = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName(QString(120, QLatin1Char('W')));
  ProbeAbout about(thisProgram());
  QCoreApplication::setApplicationName(saved);
  ASSERT_TRUE(about.BuildModeless());
  // The caption carries all 120 letters; the shortening concerns just the name painted inside the
  // dialog.
  EXPECT_EQ(QStringLiteral("Informazioni ... ") + QString(120, QLatin1Char('W')), about.windowTitle());
  about.show();
  // Grabbing renders the dialog immediately, so the name is read after it has been painted.
  about.grab();
  const CString shown = about.AppName();
  // Stops here on a name shorter than four characters, which would make the subtraction below wrap
  // around or leave nothing in front of the dots.
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ("...", shown.substr(shown.size() - 3));
  EXPECT_LT(shown.size(), 120u);
  // What stands before the dots is the untouched start of the name, so the cut was made at its
  // end.
  EXPECT_EQ(std::string(shown.size() - 3, 'W'), shown.substr(0, shown.size() - 3));
}

TEST_F(DialogAboutTest, SystemInfoIsDisabledWithoutTheRegisteredTool) {
  struct Case {
    const char* path;
    bool enabled;
  };
  // The row without a tool has to come first: the path written by the second row stays in the
  // registry for the rest of the test.
  for (const Case& c : {Case{nullptr, false}, Case{"C:\\Tools\\msinfo32", true}}) {
    if (c.path) ASSERT_TRUE(reg::writeString(reg::Hive::LocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSInfo", "Path", c.path));
    ProbeAbout about(thisProgram());
    ASSERT_TRUE(about.BuildModeless());
    EXPECT_EQ(c.enabled, about.GetDlgItem(CNvxDialogAbout::IDC_SYSTEM_INFO)->isEnabled()) << (c.path ? c.path : "none");
    EXPECT_EQ(c.path ? c.path : "", about.MsInfoPath());
  }
}

// The default constructor names no module, and the run answers -1 instead of opening a dialog.
TEST_F(DialogAboutTest, WithoutAnyModuleTheModalRunIsRefused) {
  CNvxDialogAbout about;
  EXPECT_EQ(-1, about.DoModal(nullptr));
}

TEST_F(DialogAboutTest, TheAnimationPlaysOnceWhileTheMouseStaysInItsArea) {
  // This clock moves only when told to, so the frames depend on the steps below and not on the
  // machine's speed. It is installed before the dialog and its timers exist.
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped(clock);
  ProbeAbout about(thisProgram());
  ASSERT_TRUE(about.BuildModeless());
  ASSERT_EQ(18, about.Animation().FrameCount());
  const QRect hot = about.AnimationHotRect();
  // Entering the area starts the animation at once on frame 1, before any time has passed.
  about.send(WM_MOUSEMOVE, 0, hot.center());
  EXPECT_TRUE(about.Animation().Playing());
  EXPECT_EQ(1, about.Animation().CurrentFrame());
  clock.advanceMs(100);
  NvxDeliverDueTimers();
  EXPECT_EQ(2, about.Animation().CurrentFrame());
  // Fifteen more steps of 100 ms go from frame 2 to frame 17, the last of the 18 counted from 0.
  // There the animation stops and stays on that frame.
  for (int frame = 3; frame <= 17; ++frame) {
    clock.advanceMs(100);
    NvxDeliverDueTimers();
  }
  EXPECT_EQ(17, about.Animation().CurrentFrame());
  EXPECT_FALSE(about.Animation().Playing());
  about.send(WM_MOUSEMOVE, 0, hot.center() + QPoint(1, 0));
  EXPECT_FALSE(about.Animation().Playing()) << "once per visit";
  // A move to a point outside the area is what allows the next entry to start over from frame 1.
  about.send(WM_MOUSEMOVE, 0, hot.topLeft() - QPoint(2, 2));
  about.send(WM_MOUSEMOVE, 0, hot.center());
  EXPECT_TRUE(about.Animation().Playing()) << "again after leaving";
  EXPECT_EQ(1, about.Animation().CurrentFrame());
}

// The puzzle needs both Shift and a hit inside its area, so each condition is first tried without
// the other.
TEST_F(DialogAboutTest, ShiftAndADoubleClickOpenThePuzzleWhichTheArrowKeysPlay) {
  ProbeAbout about(thisProgram());
  ASSERT_TRUE(about.BuildModeless());
  about.show();
  const QPoint foot = about.PuzzleHotRect().center();
  about.send(WM_LBUTTONDBLCLK, MK_LBUTTON, foot);
  EXPECT_FALSE(about.PuzzleActive()) << "without Shift";
  about.send(WM_LBUTTONDBLCLK, MK_LBUTTON | MK_SHIFT, about.PuzzleHotRect().topLeft() - QPoint(3, 3));
  EXPECT_FALSE(about.PuzzleActive()) << "outside the area";
  about.send(WM_LBUTTONDBLCLK, MK_LBUTTON | MK_SHIFT, foot);
  ASSERT_TRUE(about.PuzzleActive());
  CPuzzleWnd* puzzle = about.Puzzle();
  EXPECT_FALSE(puzzle->Solved());
  EXPECT_EQ(0, puzzle->Moves());
  // The animation gives way to the puzzle, so its widget must be hidden once the puzzle is active.
  EXPECT_TRUE(about.Animation().widget()->isHidden());
  // A key press alone does nothing; its release moves.
  const bool upMoves = puzzle->HoleRow() < CPuzzleWnd::kRows - 1;
  // The hole's row is noted before the key, and the key is chosen to suit it: a hole in the last
  // row has no tile below it to move up, so Down is used there.
  const int hole = puzzle->HoleRow();
  // Keys of the OK button travel on to the dialog.
  QWidget* target = about.GetDlgItem(1);
  QTest::keyPress(target, upMoves ? Qt::Key_Up : Qt::Key_Down);
  QCoreApplication::processEvents();
  EXPECT_EQ(0, puzzle->Moves());
  QTest::keyRelease(target, upMoves ? Qt::Key_Up : Qt::Key_Down);
  QCoreApplication::processEvents();
  EXPECT_EQ(1, puzzle->Moves());
  // Up slides the tile below the hole upwards, so the hole itself goes one row down: from row 0 to
  // row 1. Down does the opposite.
  EXPECT_EQ(hole + (upMoves ? 1 : -1), puzzle->HoleRow());
  // A click on the picture next to the hole moves that tile in.
  QWidget* picture = about.GetDlgItem(CNvxDialogAbout::IDC_PICTURE);
  const int cellWidth = picture->width() / CPuzzleWnd::kColumns, cellHeight = picture->height() / CPuzzleWnd::kRows;
  // The clicked tile is in the hole's column, one row above it, or one below when the hole is in
  // the top row. Either way it is a neighbour that can move.
  const int row = puzzle->HoleRow() > 0 ? puzzle->HoleRow() - 1 : puzzle->HoleRow() + 1;
  // The middle of the cell, in the picture's coordinates: with cells 60 wide and the hole in
  // column 1, x is 1 * 60 + 30 = 90.
  const QPoint cell(puzzle->HoleColumn() * cellWidth + cellWidth / 2, row * cellHeight + cellHeight / 2);
  // The probe sends dialog coordinates, so the point is mapped from the picture first.
  about.send(WM_LBUTTONUP, 0, picture->mapTo(&about, cell));
  EXPECT_EQ(2, puzzle->Moves());
  // The tile and the hole have changed places, so the hole is now in the clicked row.
  EXPECT_EQ(row, puzzle->HoleRow());
}

}  // namespace
