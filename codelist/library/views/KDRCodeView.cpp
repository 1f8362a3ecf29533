/*
 * Supplies the shared code pane with what is particular to one layer: the column widths, the tree
 * id and the rows of the model's current layer, and a print view for printing.
 */
#include "codelist/library/views/KDRCodeView.h"

#include "codelist/library/views/KDRPrintView.h"
#include "codelist/library/views/KDRTreeView.h"

#include <memory>

std::vector<CKDRListView::WidthColumn> CKDRCodeView::WidthColumns() const {
  return {{2, "CodeId", 16}, {3, "CodeShortCut", 7}, {4, "CodeDescription", 30}, {5, "CodeType", 9}};
}

std::uint32_t CKDRCodeView::SuperiorIdOf(CKDRTreeView& tree) const { return tree.GetCurrentLayerId(); }

void CKDRCodeView::RedrawAllCode() {
  if (!GetCLObjectManager()) return;
  CSpreadSheet::BulkUpdate bulk(m_Sheet);
  BeginCodeRows();
  AppendCurrentLayerCodes();
  FinishLastRow();
}

bool CKDRCodeView::OnPreparePrinting(platform::ui::PrintInfo& info) {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return false;
  auto printView = std::make_unique<CKDRPrintView>(*manager, this);
  // A cancelled print view ends the preparation here, before its own OnPreparePrinting is called.
  return !printView->Cancelled() && printView->OnPreparePrinting(info);
}
