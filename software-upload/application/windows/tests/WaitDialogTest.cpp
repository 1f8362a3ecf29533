// The wait box: two lines from the string table, Cancel shown only when asked, hidden and
// shown again, and the window the engine's serial link makes through its maker.

#include "software-upload/application/windows/WaitDialog.h"

#include "software-upload/engine/UploadTexts.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace fenlo {
namespace {

TEST(WaitDialog, ShowsBothLinesAndHides) {
  CWaitDialog box;
  ASSERT_TRUE(box.Create());
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(box.GetDlgItemText(CWaitDialog::kFirstLine), QString());
  ASSERT_TRUE(box.Show(327, 329, false));
  EXPECT_TRUE(box.isVisible());
  EXPECT_EQ(box.GetDlgItemText(CWaitDialog::kFirstLine), QStringLiteral("初始化通讯。"));
  EXPECT_EQ(box.GetDlgItemText(CWaitDialog::kSecondLine), QStringLiteral("请等待..."));
  EXPECT_FALSE(box.CancelButton()->isVisibleTo(&box));
  EXPECT_FALSE(box.OkButton()->isVisibleTo(&box));
  ASSERT_TRUE(box.Hide());
  EXPECT_FALSE(box.isVisible());
  // Shown again with other texts and Cancel: both lines replaced, centred again.
  box.move(0, 0);
  ASSERT_TRUE(box.Show(329, 327, true));
  const QPoint screenCentre = QApplication::primaryScreen()->availableGeometry().center();
  EXPECT_LE((box.geometry().center() - screenCentre).manhattanLength(), 2);
  EXPECT_TRUE(box.isVisible());
  EXPECT_EQ(box.GetDlgItemText(CWaitDialog::kFirstLine), QStringLiteral("请等待..."));
  EXPECT_EQ(box.GetDlgItemText(CWaitDialog::kSecondLine), QStringLiteral("初始化通讯。"));
  EXPECT_TRUE(box.CancelButton()->isVisibleTo(&box));
  box.Hide();
}

TEST(WaitDialog, InstalledAsTheSerialLinksWaitBox) {
  upload::setWaitBoxMaker({});
  EXPECT_EQ(upload::makeWaitBox(), nullptr);
  InstallWaitDialog();
  std::unique_ptr<upload::IWaitBox> box = upload::makeWaitBox();
  ASSERT_NE(box, nullptr);
  EXPECT_NE(dynamic_cast<CWaitDialog*>(box.get()), nullptr);
  upload::setWaitBoxMaker({});
}

}  // namespace
}  // namespace fenlo
