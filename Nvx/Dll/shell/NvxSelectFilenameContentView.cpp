/*
 * Adapts the folder content view to the interface the file-name dialog talks to: paths, options
 * and selected records are converted and passed to the base class, and the names of deleted
 * entries are kept until the dialog takes them.
 */
#include "Nvx/Dll/shell/NvxSelectFilenameContentView.h"

#include <utility>

void CNvxSelectFilenameContentView::SetOptions(const NVX_SELECT_FILENAME_STYLES& styles, BOOL multipleSelection) {
  // These three are fixed for the dialog, whatever the styles say; the settings below follow the
  // caller.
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

void CNvxSelectFilenameContentView::SetFolder(const std::string& filePath, const std::string& parsePath,
                                              BOOL myComputer, BOOL monitored) {
  // The name-space path decides which item is listed; the file-system path only travels beside it
  // and may be empty.
  CNvxFolderContentView::SetFolder(NvxShellItemOfPath(parsePath), filePath, myComputer, monitored);
}

// Only what the dialog reads of each record (a record is large, and Ctrl+A selects them all).
std::vector<INvxSelectFilenameContent::ITEM> CNvxSelectFilenameContentView::GetSelectedItems() {
  const std::vector<int> rows = GetListCtrl().GetSelectedRows();
  std::vector<ITEM> items;
  items.reserve(rows.size());
  for (int row : rows) {
    const ITEM_DATA& record = GetScreenItemData(row);
    items.push_back({record.bFolder, record.strParseName, GetDisplayName(record)});
  }
  return items;
}

void CNvxSelectFilenameContentView::SelectItem(const std::string& name) { CNvxFolderContentView::SelectItem(name.c_str()); }

void CNvxSelectFilenameContentView::OnItemsDeleted(const std::vector<std::string>& shownNames) {
  // Appends, so that several deletes before the next TakeDeletedNames are all reported.
  m_vecDeletedNames.insert(m_vecDeletedNames.end(), shownNames.begin(), shownNames.end());
}

// The exchange leaves the member empty, so each name is handed out once.
std::vector<std::string> CNvxSelectFilenameContentView::TakeDeletedNames() { return std::exchange(m_vecDeletedNames, {}); }
