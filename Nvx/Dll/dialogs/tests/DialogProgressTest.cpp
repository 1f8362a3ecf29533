// CNvxDialogProgress: steps and overflow, the busy loop's Abort clicks, the hidden window's
// button, the fitted comment, styles and the window's life.
#include "Nvx/Dll/dialogs/NvxDialogProgress.h"

#include "platform/process/Clock.h"
#include "platform/process/Event.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>

namespace {

namespace ui = platform::ui;
namespace process = platform::process;

// Counts the Abort commands the dialog's window receives.
class CountingProgress : public CNvxDialogProgress {
 public:
  // Public so that a test can compare it with AbortCount(), which counts the clicks and not the
  // commands.
  int abortCommands = 0;

 protected:
  // Counts before handing the message on, so the number does not depend on what the base class
  // does with the command.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_ABORT) ++abortCommands;
    return CNvxDialogProgress::WindowProc(message, wParam, lParam);
  }
};

// Posts a left click on the middle of the target and returns at once; nothing is delivered until
// something reads the queue. The release carries no held button, as a real one would. The queue
// owns the posted events, so they are not deleted here.
void postClick(QWidget* target) {
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    QCoreApplication::postEvent(target, new QMouseEvent(type, at, target->mapToGlobal(at), Qt::LeftButton,
                                                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                        Qt::NoModifier));
}

TEST(DialogProgressTest, StyleOutsideTheRangeSelectsStyleZero) {
  struct Case {
    int style;
    CNvxDialogProgress::eStyles expected;
  };
  // 7 and -1 lie outside the range on either side and fall back to eNoChild, while 2 and 3 are
  // kept as given.
  for (const Case& c : {Case{7, CNvxDialogProgress::eNoChild}, Case{-1, CNvxDialogProgress::eNoChild},
                        Case{2, CNvxDialogProgress::eMediumChild}, Case{3, CNvxDialogProgress::eLargeChild}}) {
    CNvxDialogProgress dialog;
    dialog.ProgressStyle(c.style);
    EXPECT_EQ(dialog.ProgressStyle(), c.expected) << c.style;
  }
}

TEST(DialogProgressTest, StepsStopAtTheEndOrRestartOnOverflow) {
  struct Case {
    BOOL restart;
    int current;
    int bar;
  };
  // Twelve steps go into a range of 10. Without restart the counter stops at 10 and the bar stays
  // full. With restart the counter runs on to 12 while the bar begins again and shows 12 - 10 = 2.
  for (const Case& c : {Case{FALSE, 10, 10}, Case{TRUE, 12, 2}}) {
    CNvxDialogProgress dialog;
    dialog.RestartOnOverflow(c.restart);
    ASSERT_TRUE(dialog.View(10, nullptr, "Copying"));
    for (int i = 0; i < 12; ++i) dialog.StepIt();
    EXPECT_EQ(dialog.CurrentStep(), c.current) << c.restart;
    EXPECT_EQ(dialog.ProgressBar()->value(), c.bar) << c.restart;
    EXPECT_EQ(dialog.ProgressBar()->maximum(), 10);
    dialog.Destroy();
  }
}

TEST(DialogProgressTest, BusyLoopCountsTwoClicksAndTheCommandsComeAfter) {
  // The loop below reads this clock, so its two seconds pass without real waiting and the number
  // of steps is the same in each run.
  process::ManualClock clock;
  process::ScopedClock useClock(clock);
  // The dialog only gets a pointer to the event, so the event is declared first and outlives the
  // dialog.
  process::Event abort(true);
  QWidget owner;
  auto* elsewhere = new QCheckBox("elsewhere", &owner);
  owner.show();
  CountingProgress dialog;
  ASSERT_TRUE(dialog.View(100, &owner, "Reading", &abort));
  ASSERT_NE(dialog.AbortButton(), nullptr);
  QWidget* button = dialog.AbortButton()->widget();
  ASSERT_TRUE(button->isVisible());
  // Rules out an abort that was already set before the clicks.
  EXPECT_FALSE(dialog.CheckAbort());

  postClick(button);
  // The check box click is queued between the two Abort clicks. The busy loop must reach past it
  // to count the second Abort click, yet leave it undelivered.
  postClick(elsewhere);
  postClick(button);
  // 2000 ms at 100 ms a turn makes 20 steps, well below the maximum of 100, so the range never
  // overflows here. Nothing in the loop calls processEvents(), so the clicks can only be noticed
  // through StepIt().
  const std::uint64_t end = clock.tickMs() + 2000;
  while (clock.tickMs() < end) {
    dialog.StepIt();
    clock.sleepMs(100);
  }
  EXPECT_TRUE(dialog.CheckAbort());
  EXPECT_EQ(dialog.AbortCount(), 2);
  EXPECT_TRUE(abort.isSet());
  EXPECT_EQ(dialog.abortCommands, 0) << "the commands wait until the loop is over";
  EXPECT_FALSE(elsewhere->isChecked()) << "other input waits too";

  // Normal event processing now hands out what was held back: one command for each of the two
  // clicks, and the check box click as well.
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog.abortCommands, 2);
  EXPECT_TRUE(elsewhere->isChecked());
  dialog.Destroy();
}

TEST(DialogProgressTest, HiddenWindowsButtonAppearsWithTheWindow) {
  process::Event abort(true);
  CNvxDialogProgress dialog;
  // The last argument keeps the window hidden, although the abort event already calls for a
  // button.
  ASSERT_TRUE(dialog.View(5, nullptr, "", &abort, nullptr, FALSE));
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_NE(dialog.AbortButton(), nullptr);
  QWidget* button = dialog.AbortButton()->widget();
  // isHidden() asks for the button's own state. isVisible() would be false in any case while the
  // window around it is hidden.
  EXPECT_TRUE(button->isHidden());
  dialog.ShowWindow(TRUE);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(button->isVisible());
  // The button must also have its image by the time it is shown.
  EXPECT_NE(dialog.AbortButton()->Image().image(), nullptr);
  dialog.Destroy();
}

TEST(DialogProgressTest, WithoutAbortEventTheButtonGoesAndTheWindowShrinks) {
  process::Event abort(true);
  CNvxDialogProgress with;
  // This dialog is the yardstick: both have the same style and step count and differ in the abort
  // event, so the height difference comes from the button alone.
  ASSERT_TRUE(with.View(5, nullptr, "With", &abort));
  CNvxDialogProgress without;
  ASSERT_TRUE(without.View(5, nullptr, "Without"));
  // The control is looked up by id because AbortButton() is null here; the widget itself still
  // exists and is only hidden.
  QWidget* button = without.GetDlgItem(CNvxDialogProgress::IDC_ABORT);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isHidden());
  EXPECT_EQ(without.AbortButton(), nullptr);
  // The window loses the button's height plus one pixel: with a button 20 high it is 21 lower.
  EXPECT_EQ(without.height(), with.height() - (button->height() + 1));
  EXPECT_FALSE(without.CheckAbort());
  with.Destroy();
  without.Destroy();
}

TEST(DialogProgressTest, LongCommentEndsInEllipsisAndFits) {
  CNvxDialogProgress dialog;
  ASSERT_TRUE(dialog.View(5, nullptr, "Comment"));
  ASSERT_GT(dialog.CommentWidth(), 0);
  // 400 wide letters cannot fit the comment field, so the text has to be cut.
  const std::string text(400, 'W');
  // The second argument says whether to step as well, the third whether to fit the text to the
  // field.
  dialog.Comment(text, FALSE, TRUE);
  const QString shown = dialog.CommentControl()->text();
  EXPECT_TRUE(shown.endsWith("...")) << shown.toStdString();
  // Measured with the label's own font, since another font would give a different width.
  EXPECT_LE(QFontMetrics(dialog.CommentControl()->font()).horizontalAdvance(shown), dialog.CommentWidth());
  dialog.Comment(text, FALSE, FALSE);
  EXPECT_EQ(dialog.CommentControl()->text().toStdString(), text) << "without fit the text stays whole";
  dialog.Comment("step", TRUE, TRUE);
  // The count is 1 because the two earlier comments passed FALSE and did not step.
  EXPECT_EQ(dialog.CurrentStep(), 1);
  dialog.Destroy();
}

TEST(DialogProgressTest, SecondViewKeepsTheWindowAndResetsTheCounters) {
  CNvxDialogProgress dialog;
  ASSERT_TRUE(dialog.View(10, nullptr, "First"));
  // Moves the counter off zero, so that the reset after the second View() can be seen.
  for (int i = 0; i < 4; ++i) dialog.StepIt();
  const HWND window = dialog.GetSafeHwnd();
  ASSERT_TRUE(dialog.View(20, nullptr, "Second"));
  // The handle is the same, so the second call reuses the open window instead of making another
  // one.
  EXPECT_EQ(dialog.GetSafeHwnd(), window);
  EXPECT_EQ(dialog.CurrentStep(), 0);
  EXPECT_EQ(dialog.ProgressBar()->value(), 0);
  EXPECT_EQ(dialog.ProgressBar()->maximum(), 20);
  EXPECT_EQ(dialog.windowTitle(), "Second");
  ASSERT_TRUE(dialog.View(20, nullptr, ""));
  EXPECT_EQ(dialog.windowTitle(), "Second") << "an empty caption keeps the old one";
  dialog.Destroy();
}

TEST(DialogProgressTest, DestroyClosesAndViewOpensAgain) {
  CNvxDialogProgress dialog;
  // Destroying a dialog that was never opened is allowed and changes nothing.
  dialog.Destroy();
  EXPECT_FALSE(dialog.Viewed());
  process::Event abort(true);
  ASSERT_TRUE(dialog.View(3, nullptr, "Once", &abort));
  EXPECT_TRUE(dialog.Viewed());
  dialog.Destroy();
  EXPECT_FALSE(dialog.Viewed());
  EXPECT_FALSE(dialog.IsDialogWindow());
  // The button goes with the window, so a pointer taken before Destroy() must not be used after
  // it. The next View() with an event supplies a new one.
  EXPECT_EQ(dialog.AbortButton(), nullptr);
  ASSERT_TRUE(dialog.View(3, nullptr, "Again", &abort));
  EXPECT_TRUE(dialog.Viewed());
  EXPECT_NE(dialog.AbortButton(), nullptr);
  dialog.Destroy();
}

TEST(DialogProgressTest, CaptionIdWithoutModuleIsRefused) {
  CNvxDialogProgress dialog;
  // An id other than 0 needs a module to load the caption from. The call fails before any window
  // is left behind, and the same object can still be opened afterwards.
  EXPECT_FALSE(dialog.View(3, nullptr, nullptr, 26000, nullptr));
  EXPECT_FALSE(dialog.IsDialogWindow());
  EXPECT_TRUE(dialog.View(3, nullptr, nullptr, 0, nullptr)) << "no id: an empty caption";
  dialog.Destroy();
}

}  // namespace
