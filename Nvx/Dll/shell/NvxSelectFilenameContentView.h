#pragma once
// CNvxSelectFilenameContentView: the folder content view as the file-name dialog's content
// list: the dialog's options (the Select entry on, no Recycle Bin, only drives in My
// Computer), folders by name-space path, and the selection in the view's own UTF-8 texts.

#include "Nvx/Dll/shell/NvxFolderContentView.h"
#include "Nvx/Dll/shell/NvxSelectFilenameContent.h"

class NVX_API CNvxSelectFilenameContentView : public CNvxFolderContentView, public INvxSelectFilenameContent {
 public:
  explicit CNvxSelectFilenameContentView(QWidget* parent = nullptr) : CNvxFolderContentView(parent) {}

  QWidget* GetContentWidget() override { return this; }
  void SetInifileSection(const CString& section) override { CNvxFolderContentView::SetInifileSection(section); }
  void AddItemNotification(HWND window) override { CNvxFolderContentView::AddItemNotification(window); }
  void SetOptions(const NVX_SELECT_FILENAME_STYLES& styles, BOOL multipleSelection) override;
  using CNvxFolderContentView::SetFolder;
  void SetFolder(const std::string& filePath, const std::string& parsePath, BOOL myComputer, BOOL monitored) override;
  void SetFilter(const std::vector<NvxShellHelper::FILTER>& patterns) override {
    CNvxFolderContentView::SetFilter(patterns);
  }
  void Refresh() override { CNvxFolderContentView::Refresh(); }
  using CNvxFolderContentView::GetSelectedItems;
  std::vector<ITEM> GetSelectedItems() override;
  using CNvxFolderContentView::SelectItem;
  void SelectItem(const std::string& name) override;
  std::vector<std::string> TakeDeletedNames() override;

 protected:
  void OnItemsDeleted(const std::vector<std::string>& shownNames) override;

 private:
  std::vector<std::string> m_vecDeletedNames;
};
