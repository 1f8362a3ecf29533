#pragma once
// CNvxVersionView: a ready-made list of software components with their version values,
// for about and diagnostics dialogs: made over a placeholder control of a dialog, one row
// per AddComponent, eight columns whose headings are the top-level entries of the library's
// menu 26266 ("Nome", "Versione", "Special Build", "Path", "Internal Name", "Commento",
// "Product Version", "Private Build"). A name that resolves to no file is listed disabled
// with only its name, or left out when asked. Sorting by a column compares its texts.
//
// It stands on CNvxListView until the report view is in the library: rows are list rows
// whose item data index the components; real items, listeners and stored columns follow
// the report view.

#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/NvxVersionComponent.h"

#include <array>
#include <vector>

class NVX_API CNvxVersionView : public CNvxListView {
 public:
  enum : UINT { IDR_COLUMNS = 26266 };

  CNvxVersionView(CDialog* pDialog, UINT nID);
  CNvxVersionView(const CNvxVersionView&) = delete;
  CNvxVersionView& operator=(const CNvxVersionView&) = delete;

  // FALSE only when the name resolves to no file and bRemoveIfMissing is set.
  virtual BOOL AddComponent(const char* pszName, BOOL bRemoveIfMissing);
  void OnInitialUpdate() override;

  // The component of a row (in the order shown); null beyond the rows.
  const NVX_VERSION_COMPONENT* ComponentOfRow(UINT row) const;

 protected:
  int OnCompareItems(UINT row1, UINT row2, UINT column) override;

 private:
  void ShowComponent(std::size_t index);

  CDialog* m_pDialog;
  std::array<UINT, NVX_VERSION_COMPONENT::eColumns> m_nColAlignments{};
  std::array<UINT, NVX_VERSION_COMPONENT::eColumns> m_nColWidths{};
  std::array<int, NVX_VERSION_COMPONENT::eColumns> m_bColHidden{};
  std::vector<NVX_VERSION_COMPONENT> m_vecComponents;
};
