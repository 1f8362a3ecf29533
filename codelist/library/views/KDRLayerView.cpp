/*
 * Keeps three things in step: the layers in the CCLObjectManager, the rows of this grid and the
 * nodes of the tree view. A command or a cell edit changes the manager first; the grid row and the
 * tree follow only if no CCLObjectException was thrown. The steps act on the manager's current
 * layer, so a row's layer has to be made current before it is renamed, deleted or opened in the
 * dialog. The last grid row is a blank one, where typing a name creates a layer.
 */
#include "codelist/library/views/KDRLayerView.h"

#include "codelist/library/dialogs/DlgLayer.h"
#include "codelist/library/model/TextRules.h"
#include "codelist/library/views/KDRCodeView.h"
#include "codelist/library/views/KDRCodelistView.h"
#include "codelist/library/views/KDRTreeView.h"
#include "platform/ui/MessageBoxType.h"

#include <memory>

namespace {

constexpr unsigned IDS_LAYER_NOUN = 61258;
constexpr long kColumns = 2;

}  // namespace

CKDRLayerView::CKDRLayerView(QWidget* parent) : CKDRListView(IDD, parent) {
  AttachSheet(m_Sheet);
  OnCommand(kdr::ID_LAYER_ADD, [this] { OnAdd(); });
  OnCommand(kdr::ID_LAYER_INSERT, [this] { OnInsert(); });
  OnCommand(kdr::ID_LAYER_DELETE, [this] { OnDelete(); });
  OnCommand(kdr::ID_LAYER_PROPERTIES, [this] { OnProperties(); });
  OnCommand(kdr::ID_LAYER_TO_CODELIST, [this] { OnGoToCodelist(); });
  OnCommand(kdr::ID_LAYER_TO_CODE, [this] { OnGoToCode(); });
  for (int id : {kdr::ID_CODE_ADD, kdr::ID_CODE_DELETE, kdr::ID_CODE_INSERT, kdr::ID_CODE_PROPERTIES})
    OnUpdateCommand(id, [](platform::ui::CmdUI&) {});
}

CKDRLayerView::~CKDRLayerView() = default;

void CKDRLayerView::LayOutGrid() {
  m_Sheet.SetCLObjectManager(GetCLObjectManager());
  m_Sheet.SetReDraw(false);
  m_Sheet.SetColumnSetting(2, 1);
  // Widths come before the heading because SetHeading only widens a column that is too narrow for
  // its text; loading the stored width afterwards could undo that.
  LoadColumnWidths();
  SetHeading(2, 61300);
  m_Sheet.SetRowCount(1);
  m_Sheet.SetColCount(kColumns);
  // Copies the row and column counts set just above into the grid's own limits, so it has to
  // follow them.
  ApplyCounts();
  m_Sheet.SetRowHeight(0, 12.0);
  m_Sheet.SetReDraw(true);
}

// Without a manager, name is left as the caller passed it; with one it is overwritten, even when
// the result is AE_None.
KDRActiveElement CKDRLayerView::GetSelectedItem(std::string& name) const {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return AE_None;
  name = manager->GetCurrentLayer();
  return name.empty() ? AE_None : AE_ListLayer;
}

void CKDRLayerView::RedrawAllLayer() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  CSpreadSheet::BulkUpdate bulk(m_Sheet);
  m_Sheet.SetReDraw(false);
  m_Sheet.SetRowCount(1);
  m_Sheet.SetColCount(kColumns);
  // An empty name from GetLayer ends the loop. GetRowCount is the row to write next and AddRow
  // moves it on, so layers A and B land in rows 1 and 2 and row 3 becomes the blank entry row.
  for (unsigned i = 0;; ++i) {
    const std::string name = manager->GetLayer(i);
    if (name.empty()) break;
    m_Sheet.SetLayerName(m_Sheet.GetRowCount(), name);
    m_Sheet.AddRow();
  }
  // The entry row's name cell is cleared explicitly, whatever it held before the refill.
  m_Sheet.SetLayerName(m_Sheet.GetRowCount(), {});
  ApplyCounts();
  m_Sheet.SetReDraw(true);
}

void CKDRLayerView::FillSpreadSheet() {
  if (CKDRTreeView* tree = GetKDRTreeView()) SetSuperiorId(tree->GetCurrentCodelistId());
  RedrawAllLayer();
}

void CKDRLayerView::AddLayerItem(const std::string& name) {
  m_Sheet.SetReDraw(false);
  // The last row is the blank entry row: the new name goes there, and AddRow then supplies the
  // next blank one.
  m_Sheet.SetLayerName(m_Sheet.GetRowCount(), name);
  m_Sheet.AddRow();
  m_Sheet.SetReDraw(true);
}

void CKDRLayerView::DeleteLayerItem(const std::string& name) {
  const long row = m_Sheet.FindLayerRow(name);
  if (row == -1) return;
  m_Sheet.SetReDraw(false);
  m_Sheet.RemoveRowAt(row);
  // The same row number now belongs to the row that followed: after row 2 of 4 is removed, the
  // cursor stands on what was row 3.
  m_Sheet.GotoLayerRow(row);
  m_Sheet.SetReDraw(true);
}

// The whole grid is refilled, so the new layer appears at the position the manager gave it.
void CKDRLayerView::InsertLayerItem() { RedrawAllLayer(); }

void CKDRLayerView::UpdateLayerItem(const std::string& oldName, const std::string& newName) {
  const long row = m_Sheet.FindLayerRow(oldName);
  if (row == -1) return;
  m_Sheet.SetReDraw(false);
  m_Sheet.SetLayerName(row, newName);
  m_Sheet.SetReDraw(true);
}

void CKDRLayerView::SelectRowItem(const std::string& item, long) {
  if (CCLObjectManager* manager = GetCLObjectManager()) manager->SetCurrentLayer(item);
}

// Mode 1 is the start of an edit and makes the row's layer current; any other mode is its end. At
// the end, the current layer tells what the edit meant: not empty is a rename, empty means the
// blank row was used and a layer is created. Starting on "A" and ending with "B" calls
// UpdateCurrentLayer("B"); starting on the blank row and ending with "C" calls AddLayer("C").
// Redraw is switched back on along both ways out.
void CKDRLayerView::EditCell(long col, long row, short mode, bool changed) {
  m_Sheet.SetReDraw(false);
  CCLObjectManager* manager = GetCLObjectManager();
  if (col != 2 || !manager) {
    m_Sheet.SetReDraw(true);
    return;
  }
  const std::string text = RowItem(row);
  if (mode == 1) {
    // Restoring comes first, since restoring after SetCurrentLayer could replace the selection
    // just made.
    RestoreSavedSelection();
    manager->SetCurrentLayer(text);
  } else if (changed) {
    const std::string current = manager->GetCurrentLayer();
    // An existing layer cannot be renamed to nothing: its old name is put back. An empty text in
    // the blank row is simply ignored.
    if (text.empty()) {
      if (!current.empty()) {
        m_Sheet.SetLayerName(row, current);
        m_Sheet.GotoLayerRow(row);
      }
    } else if (!current.empty()) {
      // Exact comparison: a change of case only is the model's to judge.
      if (text != current) {
        try {
          manager->UpdateCurrentLayer(text);
          // RowItem trimmed the text, so the cell is rewritten to show exactly the name the
          // manager was given.
          m_Sheet.SetLayerName(row, text);
          if (CKDRTreeView* tree = GetKDRTreeView()) tree->UpdateLayerItem(current, text);
        } catch (const CCLObjectException&) {
          m_Sheet.SetLayerName(row, manager->GetCurrentLayer());
          m_Sheet.GotoLayerRow(row);
        }
      }
    } else {
      try {
        manager->AddLayer(text);
        m_Sheet.SetLayerName(row, text);
        m_Sheet.AddRow();
        if (CKDRTreeView* tree = GetKDRTreeView()) tree->AddLayerItem(text);
      } catch (const CCLObjectException& error) {
        error.ReportError();
        m_Sheet.SetLayerName(row, {});
        m_Sheet.GotoLayerRow(row);
      }
    }
  }
  m_Sheet.SetReDraw(true);
}

void CKDRLayerView::OnAdd() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  try {
    // The layer is created without a name first, so that the dialog has a current layer to edit.
    // If the dialog is not confirmed, that nameless layer is deleted again below.
    manager->AddLayer({});
  } catch (const CCLObjectException& error) {
    error.ReportError();
    return;
  }
  manager->SetCurrentLayer({});
  auto dialog = std::make_unique<CDlgLayer>(*manager, this);
  if (dialog->DoModal() == platform::ui::IDOK) {
    const std::string name = manager->GetCurrentLayer();
    AddLayerItem(name);
    if (CKDRTreeView* tree = GetKDRTreeView()) tree->AddLayerItem(name);
    return;
  }
  try {
    manager->DeleteCurrentLayer();
  } catch (const CCLObjectException&) {
  }
}

void CKDRLayerView::OnInsert() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  const std::string current = manager->GetCurrentLayer();
  try {
    manager->InsertLayer({}, current);
  } catch (const CCLObjectException&) {
    const long row = m_Sheet.FindLayerRow(current);
    if (row != -1) {
      m_Sheet.SetLayerName(row, current);
      m_Sheet.GotoLayerRow(row);
    }
    return;
  }
  manager->SetCurrentLayer({});
  auto dialog = std::make_unique<CDlgLayer>(*manager, this);
  if (dialog->DoModal() == platform::ui::IDOK) {
    InsertLayerItem();
    if (CKDRTreeView* tree = GetKDRTreeView()) tree->RedrawView();
    return;
  }
  try {
    manager->DeleteCurrentLayer();
  } catch (const CCLObjectException&) {
  }
}

void CKDRLayerView::OnDelete() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  const std::string current = manager->GetCurrentLayer();
  if (kdr::askDeleteItem(IDS_LAYER_NOUN, current) != platform::ui::IDOK) return;
  // The row is looked up before the manager is touched: a layer the grid does not show is not
  // deleted, and the row number is still at hand if the deletion throws.
  const long row = m_Sheet.FindLayerRow(current);
  if (row == -1) return;
  try {
    manager->DeleteCurrentLayer();
    DeleteLayerItem(current);
    if (CKDRTreeView* tree = GetKDRTreeView()) tree->DeleteLayerItem(current);
  } catch (const CCLObjectException&) {
    m_Sheet.GotoLayerRow(row);
  }
}

void CKDRLayerView::OnProperties() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  // The old name is read before the dialog runs, because it is the key by which the grid row and
  // the tree node are found after a rename.
  const std::string old = manager->GetCurrentLayer();
  auto dialog = std::make_unique<CDlgLayer>(*manager, this);
  if (dialog->DoModal() != platform::ui::IDOK) return;
  const std::string renamed = manager->GetCurrentLayer();
  UpdateLayerItem(old, renamed);
  if (CKDRTreeView* tree = GetKDRTreeView()) tree->UpdateLayerItem(old, renamed);
}

void CKDRLayerView::OnGoToCodelist() {
  auto* view = GetView<CKDRCodelistView>();
  if (!view) return;
  try {
    // The target pane is filled before the switch; if that throws, this pane stays in front.
    view->UpdateSpreadSheet();
  } catch (const CCLObjectException&) {
    return;
  }
  SwitchView(view);
}

void CKDRLayerView::OnGoToCode() {
  auto* view = GetView<CKDRCodeView>();
  if (!view) return;
  try {
    view->UpdateSpreadSheet();
  } catch (const CCLObjectException&) {
    // No exception leaves a command; the code pane keeps its redraw off until it is painted.
    return;
  }
  SwitchView(view);
}
