#pragma once
// CNvxVersionView: a ready-made report view of software components with their version
// values, for about and diagnostics dialogs: made over a placeholder control of a dialog,
// one real item per AddComponent, eight columns from the library's menu 26266 ("Nome",
// "Versione", "Special Build", "Path", "Internal Name", "Commento", "Product Version",
// "Private Build"; "Nome" holds the standard "%GLOBAL" menus). A name that resolves to no
// file is listed disabled with only its name, or left out when asked. Sorting by a column
// compares its texts.

#include "Nvx/Dll/views/NvxReportView.h"
#include "Nvx/Dll/views/NvxReportViewRecords.h"
#include "Nvx/Dll/views/NvxVersionComponent.h"

#include <array>

// One component.
class NVX_API CNvxVersionViewItem : public CNvxReportViewItem {
 public:
  CNvxVersionViewItem(CNvxReportView* pOwner, NVX_VERSION_COMPONENT component)
      : CNvxReportViewItem(pOwner), m_component(std::move(component)) {}

  BOOL OnGetItemText(UINT nRealItem, UINT nRealCol, CString& text) override;
  using CNvxReportViewItem::OnGetItemText;
  int OnCompareItem(const CNvxReportViewItem* pOther, UINT nRealCol) const override;
  virtual CString GetPath() const { return m_component.strPath; }
  const NVX_VERSION_COMPONENT& Component() const { return m_component; }

 private:
  NVX_VERSION_COMPONENT m_component;
};

class NVX_API CNvxVersionView : public CNvxReportView {
 public:
  enum : UINT { IDR_COLUMNS = 26266 };

  CNvxVersionView(CDialog* pDialog, UINT nID);
  CNvxVersionView(const CNvxVersionView&) = delete;
  CNvxVersionView& operator=(const CNvxVersionView&) = delete;

  // FALSE only when the name resolves to no file and bRemoveIfMissing is set.
  virtual BOOL AddComponent(const char* pszName, BOOL bRemoveIfMissing);
  void OnInitialUpdate() override;
  // Printed lists have no title.
  CString OnGetPrintTitle() override { return CString(); }

  // The component shown in a screen row; null beyond the rows.
  const NVX_VERSION_COMPONENT* ComponentOfRow(UINT row) const;

 private:
  CDialog* m_pDialog;
  std::array<UINT, NVX_VERSION_COMPONENT::eColumns> m_nColAlignments{};
  std::array<UINT, NVX_VERSION_COMPONENT::eColumns> m_nColWidths{};
  std::array<int, NVX_VERSION_COMPONENT::eColumns> m_bColHidden{};
};
