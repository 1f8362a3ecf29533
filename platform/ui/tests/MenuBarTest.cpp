/*
 * Builds a menu tree of three top entries, hands it to a MainFrame and reads the outcome back from
 * the actions of the frame's QMenuBar. The fixture registers the command handlers before it builds
 * the tree; a test then gives the tree to SetMenu. Later edits to the tree reach the bar at
 * DrawMenuBar, while enabled and checked states are also refreshed when a popup emits aboutToShow.
 * The last test stands apart and follows the status bar through tip events.
 */
#include "platform/text/qt/QtText.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QApplication>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace platform::ui;

constexpr UINT ID_NEW = 32801;
constexpr UINT ID_RECENT = 32802;
constexpr UINT ID_HELP = 32803;
constexpr UINT ID_UNDO = 32804;

// The texts of a menu's entries, "-" for a separator, a popup's title with " >".
QStringList texts(const QList<QAction*>& actions) {
  QStringList shown;
  for (QAction* action : actions)
    shown << (action->isSeparator() ? QStringLiteral("-")
                                    : action->menu() ? action->text() + QStringLiteral(" >") : action->text());
  return shown;
}

// Looks the menu up afresh on each call, since DrawMenuBar replaces the menus. The position must
// exist, and a plain command such as Help at 2 has no menu and gives null.
QMenu* barMenu(MainFrame& frame, int position) { return frame.menuBar()->actions().at(position)->menu(); }

// A bar File (New, separator, a Chinese-named command), Edit (greyed, Undo), Help (a plain command).
class MenuBarTest : public testing::Test {
 protected:
  void SetUp() override {
    frame = std::make_unique<MainFrame>(128, false);
    frame->OnCommand(static_cast<int>(ID_NEW), [this] { ++newRuns; });
    frame->OnCommand(static_cast<int>(ID_RECENT), [] {});
    frame->OnCommand(static_cast<int>(ID_HELP), [] {});
    frame->OnCommand(static_cast<int>(ID_UNDO), [] {});
    CMenu file, edit;
    file.CreatePopupMenu();
    file.AppendMenu(MF_STRING, ID_NEW, "&New");
    file.AppendMenu(MF_SEPARATOR);
    // The tree takes GBK bytes, while the tests compare the bar with Unicode text, so they cover
    // the decoding too.
    file.AppendMenu(MF_STRING, ID_RECENT, platform::text::toGbk(QStringLiteral("&1 测量.tesk")).c_str());
    edit.CreatePopupMenu();
    edit.AppendMenu(MF_STRING, ID_UNDO, "&Undo\tCtrl+Z");
    bar.CreateMenu();
    // Detach hands the popup over to the bar's tree; file and edit are locals that end with SetUp
    // and must not take their menus along.
    bar.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(file.Detach()), "&File");
    bar.AppendMenu(MF_POPUP | MF_GRAYED, reinterpret_cast<std::uintptr_t>(edit.Detach()), "&Edit");
    bar.AppendMenu(MF_STRING, ID_HELP, "&Help");
  }

  // Declared before frame, so the frame is destroyed first, while this object still exists.
  CMenu bar;
  std::unique_ptr<MainFrame> frame;
  int newRuns = 0;
};

TEST_F(MenuBarTest, TheTreeIsShownInTheBarAndItsCommandsRunThroughTheFrame) {
  ASSERT_TRUE(frame->SetMenu(&bar));
  EXPECT_EQ(&bar, frame->GetMenu());
  EXPECT_EQ((QStringList{"&File >", "&Edit >", "&Help"}), texts(frame->menuBar()->actions()));
  EXPECT_EQ((QStringList{"&New", "-", QStringLiteral("&1 测量.tesk")}), texts(barMenu(*frame, 0)->actions()));
  EXPECT_EQ((QStringList{"&Undo\tCtrl+Z"}), texts(barMenu(*frame, 1)->actions()));
  EXPECT_TRUE(frame->menuBar()->actions().at(0)->isEnabled());
  EXPECT_FALSE(frame->menuBar()->actions().at(1)->isEnabled()) << "a greyed popup stays greyed";
  barMenu(*frame, 0)->actions().at(0)->trigger();
  EXPECT_EQ(1, newRuns);
}

TEST_F(MenuBarTest, CommandStatesFollowTheUpdateFunctionsWhenTheMenuOpens) {
  bool undoable = true;
  frame->OnUpdateCommand(static_cast<int>(ID_UNDO), [&undoable](CmdUI& ui) { ui.Enable(undoable); });
  frame->OnUpdateCommand(static_cast<int>(ID_NEW), [](CmdUI& ui) { ui.SetCheck(1); });
  ASSERT_TRUE(frame->SetMenu(&bar));
  // The same action is read before and after the popup opens, so the refresh has to change it in
  // place.
  QAction* undo = barMenu(*frame, 1)->actions().at(0);
  EXPECT_TRUE(undo->isEnabled());
  undoable = false;
  // Emitting the signal stands in for a user opening the popup.
  emit barMenu(*frame, 1)->aboutToShow();
  EXPECT_FALSE(undo->isEnabled());
  // This popup was never opened, so its check mark comes from SetMenu itself.
  EXPECT_TRUE(barMenu(*frame, 0)->actions().at(0)->isChecked());
  EXPECT_FALSE(barMenu(*frame, 0)->actions().at(2)->isChecked());
}

TEST_F(MenuBarTest, AnEditedTreeIsShownAfterDrawMenuBar) {
  ASSERT_TRUE(frame->SetMenu(&bar));
  CMenu* file = bar.GetSubMenu(0);
  ASSERT_NE(nullptr, file);
  file->ModifyMenu(ID_RECENT, MF_BYCOMMAND | MF_STRING, ID_RECENT, "&1 north.tesk");
  // Position 1 is the separator, which has no id to be found by.
  file->RemoveMenu(1, MF_BYPOSITION);
  file->AppendMenu(MF_STRING, ID_UNDO, "&Undo");
  EXPECT_EQ((QStringList{"&New", "-", QStringLiteral("&1 测量.tesk")}), texts(barMenu(*frame, 0)->actions()))
      << "the bar shows the tree as drawn last";
  ASSERT_TRUE(frame->DrawMenuBar());
  EXPECT_EQ(3, frame->menuBar()->actions().size()) << "the old menus are gone";
  EXPECT_EQ((QStringList{"&New", "&1 north.tesk", "&Undo"}), texts(barMenu(*frame, 0)->actions()));
  barMenu(*frame, 0)->actions().at(0)->trigger();
  EXPECT_EQ(1, newRuns) << "a command redrawn runs once";
}

TEST_F(MenuBarTest, AFrameWithoutATreeKeepsItsBar) {
  frame->ShowMenuBar({menuPopup("&File", {menuCommand(static_cast<int>(ID_NEW), "&New")})}, {});
  EXPECT_EQ(nullptr, frame->GetMenu());
  // A bar made by ShowMenuBar has no tree behind it, so there is nothing to redraw and the entries
  // stay.
  EXPECT_FALSE(frame->DrawMenuBar());
  EXPECT_EQ((QStringList{"&File >"}), texts(frame->menuBar()->actions()));
  ASSERT_TRUE(frame->SetMenu(&bar));
  ASSERT_TRUE(frame->SetMenu(nullptr));
  EXPECT_EQ(nullptr, frame->GetMenu());
  EXPECT_TRUE(frame->menuBar()->actions().isEmpty());
  EXPECT_TRUE(IsMenu(bar.GetSafeHmenu())) << "a tree taken off the frame is the caller's";
}

TEST_F(MenuBarTest, TheFrameDestroysTheTreeItHolds) {
  // After Detach the fixture's bar no longer holds the handle, so only the frame can destroy the
  // tree.
  const HMENU held = bar.Detach();
  CMenu* object = CMenu::FromHandle(held);
  ASSERT_TRUE(frame->SetMenu(object));
  frame.reset();
  EXPECT_FALSE(IsMenu(held));
}

}  // namespace

namespace {

// The frame's idle message ("就绪", "Ready") comes back once a menu entry's or a button's tip
// has gone, as the status bar of every program shows it.
TEST(MainFrameStatusBar, TheIdleMessageComesBackOnceATipHasGone) {
  platform::ui::MainFrame frame(128, false);
  frame.SetIdleMessage(QString::fromUtf8("就绪"));
  EXPECT_EQ(frame.statusBar()->currentMessage(), QString::fromUtf8("就绪"));
  QStatusTipEvent tip(QStringLiteral("Opens a file"));
  QApplication::sendEvent(&frame, &tip);
  EXPECT_EQ(frame.statusBar()->currentMessage(), QStringLiteral("Opens a file"));
  // Qt sends an empty tip when the pointer leaves an entry.
  QStatusTipEvent gone{QString()};
  QApplication::sendEvent(&frame, &gone);
  EXPECT_EQ(frame.statusBar()->currentMessage(), QString::fromUtf8("就绪"));
  // Clearing the bar directly, without a tip event, must bring the idle message back as well.
  frame.statusBar()->clearMessage();
  EXPECT_EQ(frame.statusBar()->currentMessage(), QString::fromUtf8("就绪"));
}

}  // namespace
