#include "codelist/library/views/KDRCodeView.h"

#include "codelist/library/views/KDRPrintView.h"
#include "codelist/library/views/KDRTreeView.h"

#include <memory>

std::vector<CKDRListView::WidthColumn> CKDRCodeView::WidthColumns() const {
  return {{2, "CodeId", 16}, {3, "CodeShortCut", 7}, {4, "CodeDescription", 30}, {5, "CodeType", 9}};
}

std::uint32_t CKDRCodeView::SuperiorIdOf(CKDRTreeView& tree) const { return tree.GetCurrentLayerId(); }

void CKDRCodeView::RedrawAllCode() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  m_Sheet.SetReDraw(false);
  m_Sheet.SetRowCount(1);
  m_Sheet.SetColCount(5);
  for (unsigned i = 0;; ++i) {
    if (manager->GetCode(i).empty()) break;
    FillCodeRow(m_Sheet.GetRowCount(), i);
    m_Sheet.AddRow();
  }
  FinishLastRow();
}

bool CKDRCodeView::OnPreparePrinting(platform::ui::PrintInfo& info) {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return false;
  auto printView = std::make_unique<CKDRPrintView>(*manager, this);
  return printView->OnPreparePrinting(info);
}
