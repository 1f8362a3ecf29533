#include "Nvx/Dll/shell/NvxSelectFilenameContentView.h"

#include "platform/text/qt/QtText.h"

#include <QString>

void CNvxSelectFilenameContentView::SetOptions(const NVX_SELECT_FILENAME_STYLES& styles, BOOL multipleSelection) {
  SetAddSelectToContextMenu(TRUE);
  SetShowRecycleBin(FALSE);
  SetShowOnlyDrivesInMyComputer(TRUE);
  SetShowHidden(styles.bShowHidden);
  SetShowMyNetworkPlaces(styles.bShowMyNetworkPlaces);
  SetShowDrivesRemovable(styles.bShowDrivesRemovable);
  SetShowDrivesFixed(styles.bShowDrivesFixed);
  SetShowDrivesRemote(styles.bShowDrivesRemote);
  SetShowDrivesCdrom(styles.bShowDrivesCdrom);
  SetShowDrivesRamdisk(styles.bShowDrivesRamdisk);
  SetShowContextMenu(styles.bShowContextMenu);
  SetMultilineSelection(multipleSelection);
}

void CNvxSelectFilenameContentView::SetFolder(const CString& filePath, const CString& parsePath, BOOL myComputer,
                                              BOOL monitored) {
  CNvxFolderContentView::SetFolder(NvxShellItemOfPath(parsePath), filePath, myComputer, monitored);
}

std::vector<INvxSelectFilenameContent::ITEM> CNvxSelectFilenameContentView::GetSelectedItems() {
  std::vector<ITEM_DATA> records;
  CNvxFolderContentView::GetSelectedItems(records);
  std::vector<ITEM> items;
  for (const ITEM_DATA& record : records)
    items.push_back({record.bFolder, platform::text::toGbk(QString::fromStdString(record.strParseName)),
                     platform::text::toGbk(QString::fromStdString(GetDisplayName(record)))});
  return items;
}

void CNvxSelectFilenameContentView::SelectItem(const CString& name) {
  CNvxFolderContentView::SelectItem(platform::text::fromGbk(name).toStdString().c_str());
}
