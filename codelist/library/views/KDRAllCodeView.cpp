/*
 * Fills the code grid from all layers of the current code list and keeps the manager's current
 * layer in step with the code being worked on. Redrawing makes each layer current in turn, so the
 * manager's selection is shared state that changes as a side effect; SelectCodeLayer and
 * PrepareLayerForNewCode set it again for an existing or a new code. The edit methods act on the
 * grid's selected text and share one test for the cells they must leave alone.
 */
#include "codelist/library/views/KDRAllCodeView.h"

#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/TextRules.h"
#include "codelist/library/views/KDRTreeView.h"

#include <QClipboard>
#include <QGuiApplication>

CKDRAllCodeView::CKDRAllCodeView(QWidget* parent) : CKDRCodePane(parent) {
  OnCommand(kdr::ID_CODE_TO_CODELIST_HIDDEN, [this] { OnGoToCodelist(); });
}

std::vector<CKDRListView::WidthColumn> CKDRAllCodeView::WidthColumns() const {
  // "ALlCodeShortCut" is the key as the program has always spelt it.
  return {{2, "AllCodeId", 16}, {3, "ALlCodeShortCut", 7}, {4, "AllCodeDescription", 30}, {5, "AllCodeType", 9}};
}

std::uint32_t CKDRAllCodeView::SuperiorIdOf(CKDRTreeView& tree) const { return tree.GetCurrentCodelistId(); }

void CKDRAllCodeView::RedrawAllCode() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  CSpreadSheet::BulkUpdate bulk(m_Sheet);
  BeginCodeRows();
  for (unsigned i = 0;; ++i) {
    const std::string layer = manager->GetLayer(i);
    // An empty name marks the end, so no layer count is needed.
    if (layer.empty()) break;
    // The append works on the current layer, so it has to be set first; after the loop the last
    // layer stays current.
    manager->SetCurrentLayer(layer);
    AppendCurrentLayerCodes();
  }
  FinishLastRow();
}

void CKDRAllCodeView::SelectCodeLayer(const std::string& code) {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  std::string layer;
  try {
    layer = manager->GetLayer(code);
  } catch (const CCLObjectException&) {
  }
  // If the lookup throws, layer is still empty here and that empty name is what gets set.
  manager->SetCurrentLayer(layer);
}

bool CKDRAllCodeView::PrepareLayerForNewCode(bool reportAndStop) {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return false;
  if (!manager->IsLayerAvailable(kdr::STR_DEFAULT_LAYER)) {
    try {
      manager->AddLayer(kdr::STR_DEFAULT_LAYER);
    } catch (const CCLObjectException& error) {
      // The error is reported either way; only reportAndStop ends the call, otherwise the default
      // layer is still made current and the result is true.
      error.ReportError();
      if (reportAndStop) return false;
    }
  }
  manager->SetCurrentLayer(kdr::STR_DEFAULT_LAYER);
  return true;
}

unsigned CKDRAllCodeView::ItemMenu() const {
  CCLObjectManager* manager = GetCLObjectManager();
  return manager && manager->IsLayerViewEnabled() ? 140 : 190;
}

unsigned CKDRAllCodeView::EmptyRowMenu() const {
  CCLObjectManager* manager = GetCLObjectManager();
  return manager && manager->IsLayerViewEnabled() ? 143 : 189;
}

bool CKDRAllCodeView::OnButtonOrHeading() const {
  return m_Sheet.GetActiveRow() == 0 || m_Sheet.GetActiveCol() == 1;
}

void CKDRAllCodeView::OnEditCopy() {
  if (OnButtonOrHeading()) return;
  QGuiApplication::clipboard()->setText(m_Sheet.GetSelText().trimmed());
}

void CKDRAllCodeView::OnEditCut() {
  if (OnButtonOrHeading()) return;
  m_Sheet.SetSelText(QString());
}

void CKDRAllCodeView::OnEditPaste() {
  if (OnButtonOrHeading()) return;
  const QString text = QGuiApplication::clipboard()->text();
  if (!m_Sheet.GetSelText().isEmpty() || m_Sheet.GetEditMode()) m_Sheet.SetSelText(text);
}

void CKDRAllCodeView::OnUpdateCopy(platform::ui::CmdUI& ui) {
  // Returning here leaves ui as the caller passed it, neither enabled nor disabled.
  if (OnButtonOrHeading()) return;
  ui.Enable(!m_Sheet.GetSelText().isEmpty());
}

void CKDRAllCodeView::OnUpdateCut(platform::ui::CmdUI& ui) { OnUpdateCopy(ui); }

void CKDRAllCodeView::OnUpdatePaste(platform::ui::CmdUI& ui) {
  if (OnButtonOrHeading()) return;
  ui.Enable(!m_Sheet.GetSelText().isEmpty() || m_Sheet.GetEditMode());
}
