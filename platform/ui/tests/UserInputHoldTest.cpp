// Input held back while work runs with the window's thread serving events: only the allowed
// window and a box opened meanwhile take clicks and keys; the window that was modal before
// is held like any other, and its close is refused when the hold says so.

#include "platform/ui/UserInputHold.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using platform::ui::UserInputHold;

// A window with a button that counts its clicks and an edit that takes keys.
struct CountingWindow {
  explicit CountingWindow(bool modal = false) {
    if (modal) window.setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(&window);
    button = new QPushButton("按钮", &window);
    edit = new QLineEdit(&window);
    layout->addWidget(button);
    layout->addWidget(edit);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  bool takesInput() {
    const int before = clicks;
    QTest::mouseClick(button, Qt::LeftButton);
    edit->clear();
    QTest::keyClicks(edit, "a");
    return clicks == before + 1 && edit->text() == "a";
  }
  QDialog window;
  QPushButton* button = nullptr;
  QLineEdit* edit = nullptr;
  int clicks = 0;
};

TEST(UserInputHold, OnlyTheAllowedWindowAndABoxOpenedMeanwhileTakeInput) {
  CountingWindow main(true);  // a program's modal main dialog
  ASSERT_EQ(QApplication::activeModalWidget(), &main.window);
  CountingWindow progress;
  {
    UserInputHold hold(&progress.window);
    EXPECT_FALSE(main.takesInput()) << "the window modal before the hold is held";
    EXPECT_TRUE(progress.takesInput());
    CountingWindow box(true);
    EXPECT_TRUE(box.takesInput()) << "a box of the work's own takes input";
  }
  EXPECT_TRUE(main.takesInput()) << "the hold ends with its object";
}

TEST(UserInputHold, CloseIsRefusedOnlyWhenHeld) {
  for (UserInputHold::Close close : {UserInputHold::Close::Allow, UserInputHold::Close::Hold}) {
    CountingWindow other;
    CountingWindow progress;
    UserInputHold hold(&progress.window, close);
    other.window.close();
    EXPECT_EQ(other.window.isVisible(), close == UserInputHold::Close::Hold);
    progress.window.close();
    EXPECT_FALSE(progress.window.isVisible()) << "the allowed window closes";
  }
}

TEST(UserInputHold, TheAllowedWindowMayGoWhileTheHoldLasts) {
  CountingWindow other;
  auto progress = std::make_unique<CountingWindow>();
  UserInputHold hold(&progress->window);
  progress.reset();
  EXPECT_FALSE(other.takesInput()) << "the hold still holds once its window is gone";
}

// A window's own shortcuts (the progress window's Escape, an action's key) fire in the
// allowed window and stay held in any other.
TEST(UserInputHold, AShortcutFiresOnlyInTheAllowedWindow) {
  struct Case {
    bool inAllowedWindow;
    bool asAction;
  };
  for (const Case& c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
    SCOPED_TRACE(std::string(c.inAllowedWindow ? "allowed window, " : "held window, ") +
                 (c.asAction ? "an action" : "a shortcut"));
    CountingWindow progress;
    CountingWindow other;
    CountingWindow& target = c.inAllowedWindow ? progress : other;
    int fired = 0;
    const QKeySequence key = c.asAction ? QKeySequence(Qt::Key_F5) : QKeySequence(Qt::Key_Escape);
    if (c.asAction) {
      auto* action = new QAction(&target.window);
      action->setShortcut(key);
      target.window.addAction(action);
      QObject::connect(action, &QAction::triggered, [&] { ++fired; });
    } else {
      auto* shortcut = new QShortcut(key, &target.window);
      QObject::connect(shortcut, &QShortcut::activated, [&] { ++fired; });
    }
    QApplication::setActiveWindow(&target.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&target.window));
    UserInputHold hold(&progress.window, UserInputHold::Close::Hold);
    QTest::keyClick(target.button, key[0].key());
    EXPECT_EQ(fired, c.inAllowedWindow ? 1 : 0);
  }
}

}  // namespace
