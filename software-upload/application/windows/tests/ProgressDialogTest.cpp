// The progress dialog: percent figures, item texts, the bar mode, Cancel to the owner view;
// the queued sink from a worker thread; the file search window's parent.

#include "software-upload/application/windows/FileSearchWnd.h"
#include "software-upload/application/windows/QueuedProgressSink.h"
#include "software-upload/application/windows/UploadProgressDlg.h"

#include "ModalDriver.h"
#include "platform/text/Codepage.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <thread>

namespace {

// The id must name a QLabel: the cast result is used without a null check.
QString label(CUploadProgressDlg& dialog, int id) { return qobject_cast<QLabel*>(dialog.GetDlgItem(id))->text(); }

// The figure is position * 100 / (total + 1) in whole numbers: 5 of 9 gives 500 / 10 = 50, and 100
// of 100 gives 10000 / 101 = 99. The added one keeps a total of 0 from dividing by zero and holds
// a finished item below 100. Nothing is capped, so 3 of 1 gives 300 / 2 = 150.
TEST(UploadProgressDlg, PercentIsPositionTimesHundredOverTotalPlusOne) {
  struct Case {
    int position, total, percent;
  } cases[] = {{0, 9, 0},          {5, 9, 50},   {9, 9, 90},  {0, 0, 0},  {100, 100, 99},
               // 32-bit products overflow above about 21 MB.
               {50'000'000, 100'000'000, 49}, {2'000'000'000, 2'000'000'000, 99}, {3, 1, 150}};
  for (const Case& c : cases)
    EXPECT_EQ(CUploadProgressDlg::Percent(c.position, c.total), c.percent) << c.position << "/" << c.total;
}

TEST(UploadProgressDlg, StepsShowTheFigureOnlyInBarMode) {
  CUploadProgressDlg dialog(nullptr);
  ASSERT_TRUE(dialog.Create());
  EXPECT_FALSE(dialog.GetDlgItem(CUploadProgressDlg::IDC_PERCENT)->isVisible());
  // Before any SetProgress the total is 1.
  dialog.ShowBarPanel(true);
  // With the total at 1 this is 1 * 100 / 2 = 50.
  dialog.StepProgress(1);
  EXPECT_EQ(label(dialog, CUploadProgressDlg::IDC_PERCENT), QStringLiteral("50%"));
  dialog.SetProgress(9, "C:\\APPS\\PROG1.APP");
  // 5 * 100 / (9 + 1) is 50 again, so the bar's value is checked as well as the label.
  dialog.StepProgress(5);
  EXPECT_EQ(label(dialog, CUploadProgressDlg::IDC_PERCENT), QStringLiteral("50%"));
  EXPECT_EQ(dialog.Bar()->value(), 50);
  // An icon panel ends the bar mode: steps change nothing.
  dialog.ShowSecondPanel(true);
  EXPECT_FALSE(dialog.BarMode());
  EXPECT_FALSE(dialog.Bar()->isVisible());
  // Had this step counted, the figure would be 9 * 100 / 10 = 90; label and bar must both stay at
  // 50.
  dialog.StepProgress(9);
  EXPECT_EQ(label(dialog, CUploadProgressDlg::IDC_PERCENT), QStringLiteral("50%"));
  EXPECT_EQ(dialog.Bar()->value(), 50);
  // A position above the total: full bar, the computed figure.
  dialog.ShowBarPanel(true);
  // The total of 9 outlives the switch of panels: 20 * 100 / 10 = 200. The label shows that figure
  // while the bar stops at its maximum of 100.
  dialog.StepProgress(20);
  EXPECT_EQ(dialog.Bar()->value(), 100);
  EXPECT_EQ(label(dialog, CUploadProgressDlg::IDC_PERCENT), QStringLiteral("200%"));
}

// Sized once to its contents: a long file name fits on one line, the window keeps its size
// whichever panel shows, and each picture stands in the middle of the window.
TEST(UploadProgressDlg, OneSizeForEveryPanelWithThePicturesCentred) {
  CUploadProgressDlg dialog(nullptr);
  ASSERT_TRUE(dialog.Create());
  // Taken before any text is set or panel switched, so each later comparison is against the size
  // the dialog was created with.
  const QSize size = dialog.size();
  const QString longName = QStringLiteral("正在加载： abcdefghijklmnopqrstuvwxyz0123.bin");
  EXPECT_GE(size.width(), dialog.fontMetrics().horizontalAdvance(longName));
  dialog.SetProgress(9, longName.toUtf8().constData());
  for (int id : {CUploadProgressDlg::IDC_CONNECTING, CUploadProgressDlg::IDC_ERASING, CUploadProgressDlg::IDC_WORKING}) {
    dialog.ShowBarPanel(false);
    // Exactly one of the three picture panels is turned on in each round, the one that holds the
    // id under test.
    dialog.ShowFilePanel(id == CUploadProgressDlg::IDC_CONNECTING);
    dialog.ShowSecondPanel(id == CUploadProgressDlg::IDC_ERASING);
    dialog.ShowThirdPanel(id == CUploadProgressDlg::IDC_WORKING);
    // Lets pending layout work run, so that the geometry read next is the settled one.
    QApplication::processEvents();
    EXPECT_EQ(dialog.size(), size) << id;
    QWidget* picture = dialog.GetDlgItem(id);
    ASSERT_TRUE(picture->isVisible()) << id;
    // A widget's own position is relative to its parent, so it is mapped to the dialog before
    // being compared with the dialog's centre.
    const QRect placed(picture->mapTo(&dialog, QPoint(0, 0)), picture->size());
    EXPECT_NEAR(placed.center().x(), dialog.width() / 2, 3) << id;
  }
  dialog.ShowBarPanel(true);
  dialog.StepProgress(5);
  QApplication::processEvents();
  EXPECT_EQ(dialog.size(), size);
  EXPECT_GE(dialog.Bar()->width(), size.width() / 2);
}

// As it opens the window shows the program's own 32 × 32 picture of two plugs joined by a
// cable, and 取消 alone in the middle of its foot, under the picture.
TEST(UploadProgressDlg, OpensWithThePlugsAndCableAndCancelInTheMiddle) {
  CUploadProgressDlg dialog(nullptr);
  ASSERT_TRUE(dialog.Create());
  dialog.show();
  QApplication::processEvents();
  const struct {
    int id;
    const char* drawing;
  } pictures[] = {{CUploadProgressDlg::IDC_CONNECTING, ":/pictures/connecting.svg"},
                  {CUploadProgressDlg::IDC_ERASING, ":/pictures/erasing.svg"}};
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.drawing);
    // The cast is used unchecked, so both picture ids must belong to labels.
    const QPixmap shown = qobject_cast<QLabel*>(dialog.GetDlgItem(p.id))->pixmap();
    // Compared in device independent units, because on a scaled screen the pixmap holds more than
    // 32 pixels a side.
    EXPECT_EQ(shown.deviceIndependentSize().toSize(), QSize(32, 32));
    const QImage drawn = QIcon(QString::fromLatin1(p.drawing)).pixmap(32, 32).toImage();
    ASSERT_FALSE(drawn.isNull()) << "the drawing is among the program's resources";
    // QImage counts images of different formats as unequal, so the shown picture is converted to
    // the drawing's format before the pixels are compared.
    EXPECT_EQ(shown.toImage().convertToFormat(drawn.format()), drawn);
  }
  QWidget* connecting = dialog.GetDlgItem(CUploadProgressDlg::IDC_CONNECTING);
  EXPECT_TRUE(connecting->isVisible());
  QPushButton* cancel = dialog.CancelButton();
  ASSERT_TRUE(cancel->isVisible());
  EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
  const QRect button(cancel->mapTo(&dialog, QPoint(0, 0)), cancel->size());
  EXPECT_NEAR(button.center().x(), dialog.width() / 2, 3);
  EXPECT_FALSE(dialog.OkButton()->isVisible());
  // Mapping the point at the picture's height gives its lower edge in dialog coordinates; the
  // button must begin below it.
  EXPECT_GT(button.top(), connecting->mapTo(&dialog, QPoint(0, connecting->height())).y());
}

// A backslash in the first position does not cut the text, so "\PROG1.APP" is shown whole, while a
// null text brings up the waiting line instead of a name.
TEST(UploadProgressDlg, TheItemTextIsTheNameAfterTheLastBackslash) {
  CUploadProgressDlg dialog(nullptr);
  ASSERT_TRUE(dialog.Create());
  struct Case {
    const char* text;
    QString shown;
  } cases[] = {{"C:\\APPS\\PROG1.APP", QStringLiteral("PROG1.APP")},
               {"\\PROG1.APP", QStringLiteral("\\PROG1.APP")},
               // The text is UTF-8, never decoded as GBK.
               {"配置文件\\测量.APP", QStringLiteral("测量.APP")},
               {nullptr, QStringLiteral("请等待...")}};
  for (const Case& c : cases) {
    dialog.SetProgress(1, c.text);
    EXPECT_EQ(label(dialog, CUploadProgressDlg::IDC_ITEM_TEXT), c.shown);
  }
}

// Cancel only tells the owner; the dialog does not close itself, so the owner decides when it
// goes.
TEST(UploadProgressDlg, CancelSendsTheOwnerOneMessageAndStaysOpen) {
  QWidget view;
  int messages = 0;
  // The handler is tied to the view's window handle and checks the parameters on each message: 2
  // first, 0 second.
  platform::ui::setMessageHandler(platform::ui::windowHandle(&view), WM_CANCEL_UPLOAD, [&](WPARAM w, LPARAM l) {
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(l, 0);
    ++messages;
    return 0;
  });
  CUploadProgressDlg owned(&view);
  ASSERT_TRUE(owned.Create());
  QTest::mouseClick(owned.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(messages, 1);
  EXPECT_TRUE(owned.isVisible());
  // Escape must take the same way as the button: one more message, and the dialog stays up, where
  // a plain QDialog would close.
  QTest::keyClick(&owned, Qt::Key_Escape);
  EXPECT_EQ(messages, 2);
  EXPECT_TRUE(owned.isVisible());

  // Without an owner there is nobody to tell: the click must leave the count at 2 and the dialog
  // open.
  CUploadProgressDlg orphan(nullptr);
  ASSERT_TRUE(orphan.Create());
  QTest::mouseClick(orphan.CancelButton(), Qt::LeftButton);
  EXPECT_TRUE(orphan.isVisible());
  EXPECT_EQ(messages, 2);
}

// The worker makes five calls but only four are expected in the record, as pumpOneMessage reports
// nothing to the observer.
TEST(QueuedProgressSink, CallsFromAWorkerReachTheDialogInOrder) {
  QueuedProgressSink sink(nullptr);
  std::vector<std::string> applied;
  sink.observer = [&](CUploadProgressDlg&, const char* call) { applied.push_back(call); };
  std::thread worker([&] {
    sink.openWindow();
    // The sink is handed GBK text, whereas the dialog's SetProgress takes UTF-8.
    sink.setProgress(9, platform::text::utf8ToGbk("C:\\程序\\PROG1.APP"));
    sink.showPanel(upload::ProgressPanel::Bar, true);
    sink.stepProgress(5);
    sink.pumpOneMessage();
  });
  // Joined before any events are pumped, so the worker's calls must return without waiting for
  // this thread; a call that waited for the dialog would hang the test here.
  worker.join();
  // The queued calls are carried out while this loop pumps events. It gives up after 20 seconds,
  // which fails the test instead of hanging it.
  ASSERT_TRUE(fenlo::testing::pumpUntil([&] { return applied.size() == 4; }));
  EXPECT_EQ(applied, (std::vector<std::string>{"open", "progress", "panel", "step"}));
  ASSERT_NE(sink.Dialog(), nullptr);
  EXPECT_EQ(label(*sink.Dialog(), CUploadProgressDlg::IDC_ITEM_TEXT), QStringLiteral("PROG1.APP"));
  EXPECT_EQ(label(*sink.Dialog(), CUploadProgressDlg::IDC_PERCENT), QStringLiteral("50%"));
  sink.closeWindow();
  // Pumped again, since the dialog may disappear only once the event loop has run.
  ASSERT_TRUE(fenlo::testing::pumpUntil([&] { return sink.Dialog() == nullptr; }));
}

// Covers both ways of finding the parent: a handle whose window is gone falls back to the
// application's main window, and a live handle gives its own widget.
TEST(FileSearchWnd, ADestroyedOwnerGivesTheMainWindowAsParent) {
  platform::ui::Application application("FenloTest");
  auto* frame = new platform::ui::MainFrame(2, false);
  application.SetMainWnd(frame);
  auto* owner = new QWidget;
  // The handle is taken while the owner still exists, then the owner is destroyed, which leaves a
  // handle that no longer names a window.
  const HWND gone = platform::ui::windowHandle(owner);
  platform::ui::DestroyWindow(gone);
  // The frame owns the window it parents.
  auto* search = new CFileSearchWnd;
  ASSERT_TRUE(search->Create(gone));
  EXPECT_EQ(search->parentWidget(), frame);
  QWidget live;
  // Declared after its parent so that it is destroyed first. In the other order the parent would
  // try to delete a child that lives on the stack.
  CFileSearchWnd underOwner;
  ASSERT_TRUE(underOwner.Create(platform::ui::windowHandle(&live)));
  EXPECT_EQ(underOwner.parentWidget(), &live);
  ASSERT_NE(underOwner.SearchBar(), nullptr);
  EXPECT_TRUE(underOwner.SearchBar()->isVisible());
  // Deletes the search window with it, as its child, so that one needs no delete of its own.
  delete frame;
}

}  // namespace
