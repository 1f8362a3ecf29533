/*
 * Picks icons in two steps: an item's flags become a pair of theme icon names, and a name becomes
 * a QIcon from the theme or, failing that, from the widget style. The link overlay is painted here
 * in code and merged into an icon as a separate last step, so the name lookup never deals with it.
 * Nothing is cached: each call builds its icon anew.
 */
#include "Nvx/Dll/shell/NvxShellIcons.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QString>

#include <filesystem>

namespace {

constexpr int kIconSizes[] = {16, 32};

QPixmap linkOverlayPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // At size 16 the box is 7 wide and its frame runs from 8.5 to 15.5 downwards; the half pixels
  // centre the one-pixel pen on whole pixels, so antialiasing does not blur the outline.
  const int box = size / 2 - 1;
  const QRectF frame(0.5, size - box - 0.5, box, box);
  painter.setPen(QPen(Qt::black, 1.0));
  painter.setBrush(Qt::white);
  painter.drawRect(frame);
  // The arrow: from the lower left up and round to the upper right, with its head there.
  const qreal inset = box / 4.0;
  const QPointF from(frame.left() + inset, frame.bottom() - inset / 2);
  const QPointF to(frame.right() - inset, frame.top() + inset);
  QPainterPath shaft(from);
  // The control point stands above the start and level with the end, so the curve arrives
  // horizontally and meets a head that points right.
  shaft.quadTo(QPointF(from.x(), to.y()), to);
  painter.setPen(QPen(Qt::black, size >= 32 ? 2.0 : 1.2));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(shaft);
  const qreal head = box / 3.0;
  painter.setBrush(Qt::black);
  painter.drawPolygon(QPolygonF({to + QPointF(-head, -head / 2), to + QPointF(0, 0), to + QPointF(-head, head / 2)}));
  return pixmap;
}

}  // namespace

// The special folders and drive roots also carry bFolder, so their tests must come before it or
// they would all get the plain folder icon.
NvxShellIconNames NvxShellIconNamesOf(const NvxShellItem& item) {
  if (item.bMyComputer) return {"computer", "computer"};
  if (item.bMyNetworkPlaces) return {"network-workgroup", "network-workgroup"};
  if (item.bRecycleBin) return {"user-trash", "user-trash"};
  if (item.bMyDocuments) return {"folder-documents", "folder-open"};
  if (item.bDriveRoot) {
    switch (item.nDriveType) {
      case DRIVE_REMOVABLE: return {"drive-removable-media", "drive-removable-media"};
      case DRIVE_REMOTE: return {"folder-remote", "folder-remote"};
      case DRIVE_CDROM: return {"media-optical", "media-optical"};
      default: return {"drive-harddisk", "drive-harddisk"};
    }
  }
  if (item.bFolder) return {"folder", "folder-open"};
  if (item.bLink) {
    std::error_code error;
    const std::string native = NvxShellNativePath(item);
    // is_directory follows the link; with the error code a dangling link yields false instead of
    // throwing, and the icon is then chosen by name below.
    if (!native.empty() && std::filesystem::is_directory(native, error)) return {"folder", "folder-open"};
  }
  const QMimeType type =
      QMimeDatabase().mimeTypeForFile(QString::fromStdString(item.strParseName), QMimeDatabase::MatchExtension);
  const std::string name = type.iconName().toStdString();
  return {name, name};
}

QIcon NvxShellIcon(const std::string& themeName) {
  static const struct {
    const char* name;
    QStyle::StandardPixmap picture;
  } kBuiltIn[] = {
      {"computer", QStyle::SP_ComputerIcon},          {"network-workgroup", QStyle::SP_DriveNetIcon},
      {"folder-remote", QStyle::SP_DriveNetIcon},     {"user-trash", QStyle::SP_TrashIcon},
      {"user-desktop", QStyle::SP_DesktopIcon},       {"folder-open", QStyle::SP_DirOpenIcon},
      {"folder-documents", QStyle::SP_DirIcon},       {"folder", QStyle::SP_DirIcon},
      {"drive-removable-media", QStyle::SP_DriveFDIcon}, {"media-optical", QStyle::SP_DriveCDIcon},
      {"drive-harddisk", QStyle::SP_DriveHDIcon},
  };
  // Stays the file picture for a name missing from the table, such as the "text-plain" of a text
  // file.
  QStyle::StandardPixmap picture = QStyle::SP_FileIcon;
  for (const auto& known : kBuiltIn)
    if (themeName == known.name) picture = known.picture;
  const QIcon fallback = QApplication::style() ? QApplication::style()->standardIcon(picture) : QIcon();
  return themeName.empty() ? fallback : QIcon::fromTheme(QString::fromStdString(themeName), fallback);
}

QIcon NvxShellLinkOverlay() {
  QIcon overlay;
  for (int size : kIconSizes) overlay.addPixmap(linkOverlayPixmap(size));
  return overlay;
}

QIcon NvxShellOverlaidIcon(const QIcon& icon, const QIcon& overlay) {
  QIcon composed;
  for (int size : kIconSizes) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    icon.paint(&painter, QRect(0, 0, size, size));
    overlay.paint(&painter, QRect(0, 0, size, size));
    // Painting must be finished before the pixmap is handed to the icon.
    painter.end();
    composed.addPixmap(pixmap);
  }
  return composed;
}
