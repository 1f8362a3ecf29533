/*
 * Keeps two lists of icons: images_, which the trees draw from by index, and found_, which holds
 * theme icons under handles until add copies them into images_. fileImage passes this object to
 * GetFileIconIndex as both image list and icon source, along with the cache.
 */
#include "data-exchange/application/explorer/ExplorerImages.h"

#include "platform/ui/PictureOnFirstUse.h"

#include <QApplication>
#include <QMimeDatabase>
#include <QStyle>

namespace explorer {
namespace {

// Looked up as the tree draws it: the first look-up reads the icon theme's index, which the
// first window does not wait for.
QIcon themed(const char* name, QStyle::StandardPixmap fallback) {
  return platform::ui::PictureOnFirstUse([name, fallback] {
    return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
  });
}

}  // namespace

ExplorerImages& ExplorerImages::shared() {
  static ExplorerImages images;
  return images;
}

ExplorerImages::ExplorerImages() {
  // The order is that of the Image enum, whose values are used as indexes here: kImageDrive is 4,
  // so the hard disk comes fifth.
  images_ = {
      themed("folder", QStyle::SP_DirClosedIcon),
      themed("folder-open", QStyle::SP_DirOpenIcon),
      themed("drive-optical", QStyle::SP_DriveCDIcon),
      themed("network-server", QStyle::SP_DriveNetIcon),
      themed("drive-harddisk", QStyle::SP_DriveHDIcon),
      themed("text-x-generic", QStyle::SP_FileIcon),
      themed("network-wired", QStyle::SP_ComputerIcon),
      themed("application-x-executable", QStyle::SP_DesktopIcon),
      themed("dialog-warning", QStyle::SP_MessageBoxWarning),
  };
}

int ExplorerImages::add(fileutil::IconHandle icon) {
  // Handles start at 1, so 0 means no icon and leaves the list as it was. The result is the count,
  // not an index: the first icon added after the nine fixed ones returns 10 and sits at index 9.
  if (icon <= 0 || icon > static_cast<int>(found_.size())) return count();
  images_.push_back(found_[static_cast<std::size_t>(icon - 1)]);
  return count();
}

fileutil::IconHandle ExplorerImages::defaultIcon(const std::string& extension) {
  if (extension.empty()) return 0;
  static const QMimeDatabase mimes;
  // Only the name is matched, so no such file need exist: "txt" is looked up as "x.txt".
  const QMimeType type = mimes.mimeTypeForFile(QStringLiteral("x.") + QString::fromStdString(extension),
                                               QMimeDatabase::MatchExtension);
  // The default type is what Qt gives for an unknown extension; it counts as no icon.
  if (!type.isValid() || type.isDefault()) return 0;
  const QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
  if (icon.isNull()) return 0;
  found_.push_back(icon);
  return static_cast<fileutil::IconHandle>(found_.size());
}

fileutil::IconHandle ExplorerImages::fileIcon(const std::string&) { return 0; }

QIcon ExplorerImages::icon(int index) const {
  if (index < 0 || index >= count()) return {};
  return images_[static_cast<std::size_t>(index)];
}

int ExplorerImages::fileImage(const std::string& path, bool fromFile) {
  return fileutil::GetFileIconIndex(&cache_, *this, *this, path, fromFile);
}

}  // namespace explorer
