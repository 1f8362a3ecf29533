#pragma once
// What the file-name dialog asks of its folder content list: the folder shown, the
// patterns, the selection and the notices (WM_NVX_FOLDER_CONTENT_SELECTIONCHANGED and
// WM_NVX_FOLDER_CONTENT_ENTRY_SELECTED sent to the windows registered with
// AddItemNotification). The folder content view implements it; the dialog makes its list
// through a factory, so a program or a test can give it another. Its texts are the name
// space's (UTF-8 paths and names, as the folder tree's); the dialog turns a name into GBK
// only where it becomes a result.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/shell/NvxSelectFilenameStyles.h"

#include <string>
#include <vector>

class QWidget;

class NVX_API INvxSelectFilenameContent {
 public:
  // One selected entry of the list.
  struct ITEM {
    BOOL bFolder = FALSE;
    std::string strParseName;    // in-folder parsing name; "::{" begins a virtual item
    std::string strDisplayName;  // the name shown
  };

  virtual ~INvxSelectFilenameContent() = default;
  // The list's window: the dialog places it over frame 26603 and watches its focus.
  virtual QWidget* GetContentWidget() = 0;
  virtual void SetInifileSection(const CString& section) = 0;
  virtual void AddItemNotification(HWND window) = 0;
  // The options of the dialog (hidden files, drives, context menu, the Select entry) and
  // whether several entries may be selected.
  virtual void SetOptions(const NVX_SELECT_FILENAME_STYLES& styles, BOOL multipleSelection) = 0;
  // Lists the folder of that name-space path (a drive-letter path, or "::{MyComputer}" and
  // the like); filePath is its file-system path ("" for a virtual folder).
  virtual void SetFolder(const std::string& filePath, const std::string& parsePath, BOOL myComputer,
                         BOOL monitored) = 0;
  virtual void SetFilter(const std::vector<NvxShellHelper::FILTER>& patterns) = 0;
  virtual void Refresh() = 0;
  virtual std::vector<ITEM> GetSelectedItems() = 0;
  virtual void SelectItem(const std::string& name) = 0;
  // The names shown of the entries the list's own delete removed since the last call (its
  // selection notice follows such a delete); a list that deletes nothing has none.
  virtual std::vector<std::string> TakeDeletedNames() { return {}; }
};
