/*
 * Checks two helpers that temporarily change an MDI child: one cycles its icon, the other alters
 * its title. Both are given a window inside the child, look for the child frame around it and put
 * the old state back when they finish. Time comes from a manual clock, so an icon changes only
 * when a test advances the clock and then delivers the due timers.
 */
#include "Nvx/Dll/NvxClockTimer.h"
#include "Nvx/Dll/NvxMDIChildAnimateIcon.h"
#include "Nvx/Dll/NvxMDIChildTitle.h"
#include "platform/process/Clock.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Document.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/View.h"

#include <QBuffer>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> Png(QColor color) {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// Icons 1, 2 and 3 are red, green and blue. There is no icon 7, which the failure test relies on.
HINSTANCE IconModule() {
  HINSTANCE module = platform::ui::resourceModule("NvxMdiIconTest");
  module->addResource(platform::ui::ResourceType::Icon, 1, Png(QColor(255, 0, 0)));
  module->addResource(platform::ui::ResourceType::Icon, 2, Png(QColor(0, 255, 0)));
  module->addResource(platform::ui::ResourceType::Icon, 3, Png(QColor(0, 0, 255)));
  module->addResource(platform::ui::ResourceType::Icon, 9, Png(QColor(255, 255, 0)));
  return module;
}

// Samples one pixel near the middle and forces it opaque so that it compares equal to a qRgb
// value. A window without an icon gives 0.
QRgb IconColour(QWidget* window) {
  const QImage image = window->windowIcon().pixmap(16, 16).toImage();
  return image.isNull() ? 0 : image.pixel(8, 8) | 0xFF000000;
}

class MDIChildTest : public ::testing::Test {
 protected:
  MDIChildTest() : frame(0, true), guard(clock) {
    child = new platform::ui::ChildFrame;
    frame.MdiArea()->addSubWindow(child);
    inner = new QWidget;
    child->setWidget(inner);
    child->setWindowTitle(QStringLiteral("Points.tesk"));
    // Yellow is the icon the child had before, and no animation here uses that colour, so seeing
    // it again proves the restore.
    child->setWindowIcon(QIcon(QPixmap::fromImage(IconImage(QColor(255, 255, 0)))));
    frame.show();
    child->show();
  }
  static QImage IconImage(QColor color) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    return image;
  }

  platform::ui::MainFrame frame;
  platform::ui::ChildFrame* child = nullptr;
  QWidget* inner = nullptr;
  platform::process::ManualClock clock;
  // Declared after clock, so it is destroyed first and the manual clock is still there when the
  // guard ends.
  platform::process::ScopedClock guard;
};

TEST_F(MDIChildTest, IconsCycleOnTheTestClockAndTheOldIconComesBackAfterStop) {
  CNvxMDIChildAnimateIcon animation;
  ASSERT_TRUE(animation.Initialize(inner, {1, 2, 3}, IconModule()));
  // Starting changes nothing yet; the first icon appears after a full interval of 200 ms.
  ASSERT_TRUE(animation.Start(200));
  const QRgb expected[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 0, 0)};
  for (QRgb colour : expected) {
    clock.advanceMs(199);
    // At 199 ms nothing may be due. A timer firing here would leave none for the count of 1
    // expected a millisecond later.
    NvxDeliverDueTimers();
    clock.advanceMs(1);
    EXPECT_EQ(1, NvxDeliverDueTimers());
    EXPECT_EQ(colour, IconColour(child));
  }
  animation.Stop();
  EXPECT_EQ(qRgb(255, 255, 0), IconColour(child));
  clock.advanceMs(1000);
  EXPECT_EQ(0, NvxDeliverDueTimers());
}

TEST_F(MDIChildTest, AMissingIconFailsAndStartThenFails) {
  CNvxMDIChildAnimateIcon animation;
  // One missing icon fails the whole call, although 1 and 3 exist.
  EXPECT_FALSE(animation.Initialize(inner, {1, 7, 3}, IconModule()));
  EXPECT_FALSE(animation.Initialized());
  EXPECT_FALSE(animation.Start(100));
  EXPECT_FALSE(animation.Initialize(inner, {}, IconModule()));
}

TEST_F(MDIChildTest, AWindowInsideADialogIsRefusedEvenInAnMdiChild) {
  // The dialog sits between the widget and the MDI child. The search must stop there, or a control
  // in a dialog would change the icon and title of the document window behind it.
  auto* dialog = new QDialog(inner);
  auto* edit = new QWidget(dialog);
  CNvxMDIChildAnimateIcon animation;
  EXPECT_FALSE(animation.Initialize(edit, {1}, IconModule()));
  EXPECT_FALSE(animation.Start(100));
  {
    // The title object can still be built and used; it simply has no frame to write to.
    CNvxMDIChildTitle title(edit, TRUE);
    title.SetTitle("busy");
    EXPECT_EQ(QStringLiteral("Points.tesk"), child->windowTitle());
  }
  delete dialog;
}

TEST_F(MDIChildTest, TitlesAreAppendedToTheSavedTitleAndRestoredOnDestruction) {
  {
    CNvxMDIChildTitle title(inner, TRUE);
    title.SetTitle("reading");
    EXPECT_EQ(QStringLiteral("Points.tesk reading"), child->windowTitle());
    // The text is appended to the title saved at construction, not to the one now shown, so
    // "reading" disappears instead of piling up.
    title.SetTitle("writing");
    EXPECT_EQ(QStringLiteral("Points.tesk writing"), child->windowTitle());
    title.ResetTitle();
    EXPECT_EQ(QStringLiteral("Points.tesk"), child->windowTitle());
    title.SetTitle("\xD5\xFD\xD4\xDA");  // GBK for "in progress"
    EXPECT_EQ(QString::fromUtf8("Points.tesk 正在"), child->windowTitle());
  }
  EXPECT_EQ(QStringLiteral("Points.tesk"), child->windowTitle());
  // With FALSE the text replaces the title instead of following it.
  CNvxMDIChildTitle replacing(inner, FALSE);
  replacing.SetTitle("Job 7");
  EXPECT_EQ(QStringLiteral("Job 7"), child->windowTitle());
}

TEST_F(MDIChildTest, AViewsDocumentCarriesTheTitle) {
  platform::ui::Document document;
  document.SetTitle(QStringLiteral("Levelling"));
  platform::ui::View view;
  view.SetDocument(&document);
  {
    // For a view with a document, the title is saved from and written to the document. The inner
    // scope ends the helper while the document still exists, so the old title can be restored.
    CNvxMDIChildTitle title(&view, TRUE);
    title.SetTitle("2 of 9");
    EXPECT_EQ(QStringLiteral("Levelling 2 of 9"), document.GetTitle());
  }
  EXPECT_EQ(QStringLiteral("Levelling"), document.GetTitle());
}

TEST_F(MDIChildTest, AGoneFrameIsForgotten) {
  CNvxMDIChildAnimateIcon animation;
  ASSERT_TRUE(animation.Initialize(inner, {1, 2}, IconModule()));
  ASSERT_TRUE(animation.Start(100));
  auto title = std::make_unique<CNvxMDIChildTitle>(inner, TRUE);
  title->SetTitle("busy");
  // Deletes inner as well, while the timer is running and a title is still waiting to be restored.
  delete child;
  clock.advanceMs(100);
  EXPECT_EQ(0, NvxDeliverDueTimers());
  // The destructor would normally write the old title back; it has to notice that the frame is
  // gone.
  title.reset();
  animation.Stop();
  EXPECT_FALSE(animation.Start(100));
}

}  // namespace
