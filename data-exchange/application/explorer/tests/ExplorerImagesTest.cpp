// The explorer trees' fixed images are looked up as a tree draws them: the first look-up
// reads the icon theme's index, which Vexa's first window does not wait for.
#include "data-exchange/application/explorer/ExplorerImages.h"
#include "tools/testsupport/StylePictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>

namespace {

// Run in a process of its own: the images are the process's, and another test's tree may
// have drawn them already. The exit code says what went wrong.
void lookUpTheDriveImage() {
  testsupport::StylePictures style;
  const QIcon drive = explorer::ExplorerImages::shared().icon(explorer::kImageDrive);
  // A tree lays its rows out before it is shown.
  QTreeWidget tree;
  auto* node = new QTreeWidgetItem(&tree, {QStringLiteral("C:")});
  node->setIcon(0, drive);
  tree.sizeHintForRow(0);
  if (style.asked(QStyle::SP_DriveHDIcon) != 0) {
    std::fprintf(stderr, "images looked up before any was drawn\n");
    std::_Exit(1);
  }
  const QIcon looked = QIcon::fromTheme(QStringLiteral("drive-harddisk"), style.own(QStyle::SP_DriveHDIcon));
  if (drive.pixmap(16, 16).toImage() != looked.pixmap(16, 16).toImage()) {
    std::fprintf(stderr, "the drive image drawn is not the theme's or the style's\n");
    std::_Exit(2);
  }
  std::_Exit(style.asked(QStyle::SP_DriveHDIcon) > 0 ? 0 : 3);
}

TEST(ExplorerImagesDeathTest, TheFixedImagesAreLookedUpWhenFirstDrawn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(lookUpTheDriveImage(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
