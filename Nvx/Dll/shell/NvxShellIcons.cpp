#include "Nvx/Dll/shell/NvxShellIcons.h"

#include <QMimeDatabase>
#include <QString>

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
  const QMimeType type =
      QMimeDatabase().mimeTypeForFile(QString::fromStdString(item.strParseName), QMimeDatabase::MatchExtension);
  const std::string name = type.iconName().toStdString();
  return {name, name};
}
