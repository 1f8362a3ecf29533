// Whose a dialog made without a parent is: the program's main window's, over which it opens
// centred, with a close box but no minimise or maximise button; a dialog opened from another
// modal dialog belongs to that one.

#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogOwner.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/MessageBoxType.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace platform::ui;

struct Seen {
  QWidget* parent = nullptr;
  Qt::WindowFlags flags;
  QPoint centre;
};

// Runs a modal dialog and reads what it is while it is up.
Seen whileUp(const std::function<int()>& run) {
  Seen seen;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    seen.parent = dialog->parentWidget();
    seen.flags = dialog->windowFlags();
    seen.centre = dialog->geometry().center();
    static_cast<QDialog*>(dialog)->reject();
  });
  run();
  return seen;
}

class DialogOwnerTest : public ::testing::Test {
 protected:
  DialogOwnerTest() {
    frame_ = new MainFrame(128, false);
    frame_->setGeometry(40, 60, 700, 500);
    app_.SetMainWnd(frame_);
    frame_->show();
  }
  testsupport::ScopedRegistry registry_;
  Application app_{"OwnerProbe"};
  MainFrame* frame_ = nullptr;
};

TEST_F(DialogOwnerTest, ADialogWithoutAParentBelongsToTheMainWindowAndOpensCentredOnIt) {
  Dialog dialog(0, nullptr);
  dialog.resize(200, 120);
  const Seen seen = whileUp([&] { return dialog.DoModal(); });
  EXPECT_EQ(seen.parent, frame_);
  EXPECT_TRUE(seen.flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(seen.flags & Qt::WindowMinimizeButtonHint) << "no minimise button";
  EXPECT_FALSE(seen.flags & Qt::WindowMaximizeButtonHint) << "no maximise button";
  const QPoint offset = seen.centre - frame_->geometry().center();
  EXPECT_LE(offset.manhattanLength(), 40) << "centred on the main window";
}

TEST_F(DialogOwnerTest, APropertySheetWithoutAParentBelongsToTheMainWindowToo) {
  PropertySheet sheet(QStringLiteral("Settings"), nullptr);
  PropertyPage page(0);
  sheet.AddPage(&page);
  const Seen seen = whileUp([&] { return sheet.DoModal(); });
  EXPECT_EQ(seen.parent, frame_);
  EXPECT_FALSE(seen.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

TEST_F(DialogOwnerTest, ADialogOpenedFromAModalDialogBelongsToThatOne) {
  Dialog outer(0, nullptr);
  Seen inner;
  QTimer::singleShot(0, [&] {
    Dialog second(0, nullptr);
    inner = whileUp([&] { return second.DoModal(); });
    outer.reject();
  });
  outer.DoModal();
  EXPECT_EQ(inner.parent, &outer);
}

TEST_F(DialogOwnerTest, ADialogGivenAParentKeepsIt) {
  QWidget other;
  other.show();
  Dialog dialog(0, &other);
  const Seen seen = whileUp([&] { return dialog.DoModal(); });
  EXPECT_EQ(seen.parent, &other);
}

// A small window kept centred on its owner, hidden and shown again at once (a wait box
// stepping aside for a message and coming back), stays centred on its owner while the owner is
// placed anew, also once the event loop has done the clean-up its hiding asked for.
TEST_F(DialogOwnerTest, AWindowShownAgainRightAfterItsHidingFollowsItsOwnerAgain) {
  QDialog box(frame_);
  box.resize(200, 100);
  KeepCentredOnOwner(box);
  box.show();
  QApplication::processEvents();
  box.hide();
  KeepCentredOnOwner(box);
  box.show();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  frame_->move(frame_->pos() - QPoint(30, 40));
  QApplication::processEvents();
  const QPoint offCentre = box.frameGeometry().center() - frame_->frameGeometry().center();
  EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << ", " << offCentre.y();
}

}  // namespace

namespace {

// An owner whose middle would put the box partly off the screen: the box is kept inside the
// screen, once, instead of being centred and kept inside by turns without end.
TEST_F(DialogOwnerTest, AWindowWhoseCentreIsOffTheScreenIsKeptInsideIt) {
  const QRect room = frame_->screen()->availableGeometry();
  frame_->move(room.right() - 100, room.bottom() - 100);
  QApplication::processEvents();
  QDialog box(frame_);
  box.resize(300, 200);
  KeepCentredOnOwner(box);
  box.show();
  QApplication::processEvents();
  frame_->move(frame_->pos() + QPoint(10, 10));
  QApplication::processEvents();
  EXPECT_TRUE(room.contains(box.frameGeometry())) << box.frameGeometry().x() << ", " << box.frameGeometry().y();
}

}  // namespace
