/*
 * Shows the model's code lists in a grid, one to a row with an empty row last, and turns typed
 * cells, menu commands and dialogs into changes of the model. The model's current code list is the
 * shared state: clicking or editing a row sets it, and renaming, deleting, properties and export
 * then act on it. Changes go to the model first, then to the grid and the tree, because the row
 * methods look their texts up in the model by name. Export may first save the list, then asks for
 * a path and has the model write the file.
 */
#include "codelist/library/views/KDRCodelistView.h"

#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/dialogs/DlgSaveCodelistToIvra.h"
#include "codelist/library/dialogs/PSCodelist.h"
#include "codelist/library/model/CodelistFilePath.h"
#include "codelist/library/model/LibraryResources.h"
#include "codelist/library/model/TextRules.h"
#include "codelist/library/views/KDRAllCodeView.h"
#include "codelist/library/views/KDRCodeView.h"
#include "codelist/library/views/KDRLayerView.h"
#include "codelist/library/views/KDRTreeView.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/process/LoginName.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/ShownName.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/ProgramLook.h"

#include <filesystem>
#include <memory>

namespace {

constexpr unsigned IDS_CODELIST_NOUN = 61257;
constexpr unsigned IDS_KDR = 61278;
constexpr unsigned IDS_SAVE_BEFORE_IVRA_NEW = 61280;
constexpr unsigned IDS_SAVE_BEFORE_IVRA = 61281;
constexpr unsigned IDS_IVRA_FILTER = 61284;
constexpr long kColumns = 4;

}  // namespace


CKDRCodelistView::CKDRCodelistView(QWidget* parent) : CKDRListView(IDD, parent) {
  AttachSheet(m_Sheet);
  OnCommand(kdr::ID_CODELIST_ADD, [this] { OnAdd(); });
  OnCommand(kdr::ID_CODELIST_INSERT, [this] { OnInsert(); });
  OnCommand(kdr::ID_CODELIST_DELETE, [this] { OnDelete(); });
  OnCommand(kdr::ID_CODELIST_PROPERTIES, [this] { OnProperties(); });
  OnCommand(kdr::ID_CODELIST_TO_LAYER, [this] { OnGoToLayer(); });
  OnCommand(kdr::ID_CODELIST_TO_CODE, [this] { OnGoToCode(); });
  OnCommand(kdr::ID_CODELIST_TO_ALL_CODE, [this] { OnGoToAllCode(); });
  OnCommand(kdr::ID_CODELIST_EXPORT_IVRA, [this] { OnExportCodelistToIvra(); });
  // The empty update handler claims these code commands for the pane but leaves their CmdUI as it
  // is.
  for (int id : {kdr::ID_CODE_ADD, kdr::ID_CODE_DELETE, kdr::ID_CODE_INSERT, kdr::ID_CODE_PROPERTIES})
    OnUpdateCommand(id, [](platform::ui::CmdUI&) {});
}

CKDRCodelistView::~CKDRCodelistView() = default;

std::vector<CKDRListView::WidthColumn> CKDRCodelistView::WidthColumns() const {
  return {{2, "CodelistName", 13}, {3, "CodelistAuthor", 20}, {4, "CodelistModified", 14}};
}

void CKDRCodelistView::LayOutGrid() {
  m_Sheet.SetCLObjectManager(GetCLObjectManager());
  m_Sheet.SetReDraw(false);
  m_Sheet.SetColumnSetting(4, 1);
  LoadColumnWidths();
  SetHeading(2, 61296);
  SetHeading(3, 61297);
  SetHeading(4, 61298);
  // One row is the least the grid has: the empty one that takes a new name. RedrawAllCodelist
  // starts from the same count.
  m_Sheet.SetRowCount(1);
  m_Sheet.SetColCount(kColumns);
  ApplyCounts();
  m_Sheet.SetRowHeight(0, 12.0);
}

// Answers with the model's current code list, not with the active cell of the grid. Without a
// manager the name is left as it was passed in; without a current code list it comes back empty.
// Both cases return AE_None.
KDRActiveElement CKDRCodelistView::GetSelectedItem(std::string& name) const {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return AE_None;
  name = manager->GetCurrentCodelist();
  if (name.empty()) return AE_None;
  return manager->IsLayerViewEnabled() ? AE_ListCodelist : AE_ListCodelistNoLayer;
}

void CKDRCodelistView::WriteCodelistRow(long row, const std::string& name) {
  CCLObjectManager& manager = *GetCLObjectManager();
  CCLObjectManager::StringArray texts;
  manager.GetCodelistItem(manager.GetCodelistIndex(name), texts);
  m_Sheet.SetCodelistRow(row, texts);
}

// Refills the grid from a single empty row. Each code list is written into the last row, then
// AddRow opens a new last row, so three code lists end with a row count of 4 and row 4 empty.
void CKDRCodelistView::RedrawAllCodelist() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  CSpreadSheet::BulkUpdate bulk(m_Sheet);
  m_Sheet.SetReDraw(false);
  m_Sheet.SetRowCount(1);
  m_Sheet.SetColCount(kColumns);
  for (unsigned i = 0;; ++i) {
    const std::string name = manager->GetCodelist(i);
    // No count is asked for: the first empty name ends the walk, so entries behind a nameless one
    // would not be listed.
    if (name.empty()) break;
    CCLObjectManager::StringArray texts;
    try {
      manager->GetCodelistItem(i, texts);
    } catch (const CCLObjectException&) {
      // Drawing has to be switched on again before the exception leaves, or the grid would no
      // longer show changes.
      m_Sheet.SetReDraw(true);
      throw;
    }
    m_Sheet.SetCodelistRow(m_Sheet.GetRowCount(), texts);
    m_Sheet.AddRow();
  }
  const long last = m_Sheet.GetRowCount();
  m_Sheet.SetCodelistName(last, {});
  for (long c = 3; c <= m_Sheet.GetColCount(); ++c) {
    // Author and date stay locked in the empty row, so a new code list can only be started by its
    // name.
    m_Sheet.SetCellLocked(c, last, true);
    m_Sheet.SetCellText(c, last, {});
  }
  ApplyCounts();
  m_Sheet.SetReDraw(true);
}

void CKDRCodelistView::FillSpreadSheet() {
  if (CKDRTreeView* tree = GetKDRTreeView()) SetSuperiorId(tree->GetCurrentCodelistId());
  RedrawAllCodelist();
}

void CKDRCodelistView::AddCodelistItem(const std::string& name) {
  if (name.empty() || !GetCLObjectManager()) return;
  CCLObjectManager& manager = *GetCLObjectManager();
  CCLObjectManager::StringArray texts;
  // The texts are fetched before drawing is switched off, so an exception here leaves the grid as
  // it was.
  manager.GetCodelistItem(manager.GetCodelistIndex(name), texts);
  m_Sheet.SetReDraw(false);
  m_Sheet.SetCodelistRow(m_Sheet.GetRowCount(), texts);
  m_Sheet.AddRow();
  m_Sheet.SetReDraw(true);
}

// Moves the rows below up by one instead of removing a row in the middle. With A, B, C and the
// empty row 4, deleting B rewrites row 2 with C, clears row 3 and removes row 4, so row 3 is the
// new empty row. Names are read from the grid but texts from the model, so the code lists further
// down must still exist there. A name the grid does not show changes nothing.
void CKDRCodelistView::DeleteCodelistItem(const std::string& name) {
  const long row = m_Sheet.FindCodelistRow(name);
  if (row == -1 || !GetCLObjectManager()) return;
  m_Sheet.SetReDraw(false);
  try {
    for (long r = row; r < m_Sheet.GetRowCount() - 1; ++r) WriteCodelistRow(r, kdr::trimBlanks(m_Sheet.GetCodelistName(r + 1)));
  } catch (const CCLObjectException&) {
    m_Sheet.SetReDraw(true);
    throw;
  }
  m_Sheet.ClearRow(m_Sheet.GetRowCount() - 1);
  m_Sheet.RemoveLastRow();
  m_Sheet.GotoCodelistRow(row);
  m_Sheet.SetReDraw(true);
}

void CKDRCodelistView::InsertCodelistItem() { RedrawAllCodelist(); }

// The row is found by the old name and its texts by the new one, so the model must already be
// renamed while the grid still shows the old name.
void CKDRCodelistView::UpdateCodelistItem(const std::string& oldName, const std::string& newName) {
  const long row = m_Sheet.FindCodelistRow(oldName);
  if (row == -1 || !GetCLObjectManager()) return;
  CCLObjectManager& manager = *GetCLObjectManager();
  CCLObjectManager::StringArray texts;
  manager.GetCodelistItem(manager.GetCodelistIndex(newName), texts);
  m_Sheet.SetReDraw(false);
  m_Sheet.SetCodelistRow(row, texts);
  m_Sheet.SetReDraw(true);
}

void CKDRCodelistView::SelectRowItem(const std::string& item, long) {
  if (CCLObjectManager* manager = GetCLObjectManager()) manager->SetCurrentCodelist(item);
}

unsigned CKDRCodelistView::ItemMenu() const {
  CCLObjectManager* manager = GetCLObjectManager();
  return manager && manager->IsLayerViewEnabled() ? 175 : 192;
}

unsigned CKDRCodelistView::ContextMenuId() const {
  CCLObjectManager* manager = GetCLObjectManager();
  if (manager && manager->GetInitKDRExplorerView().GetIsSingleCodelistView()) return 0;
  return 176;
}

bool CKDRCodelistView::KeysInsertDelete() const {
  CCLObjectManager* manager = GetCLObjectManager();
  return manager && !manager->GetInitKDRExplorerView().GetIsSingleCodelistView();
}

// Ends an edit still in progress before any menu opens. If that throws, the model's current object
// is restored and no menu appears. Clicks on column 0, row 0 or the row numbered GetMaxRows get
// the empty-row menu and leave the current code list alone.
void CKDRCodelistView::OnRightClick(short type, long col, long row, long x, long y) {
  try {
    RestoreSavedSelection();
    ReleaseEditMode();
  } catch (const CCLObjectException&) {
    if (CCLObjectManager* manager = GetCLObjectManager()) manager->RestoreCurrentCLObject();
    return;
  }
  if (col != 0 && row != 0 && row != m_Sheet.GetMaxRows()) {
    m_Sheet.SetActiveCell(col, row);
    // The clicked row becomes current before the menu opens, because the menu commands act on the
    // current code list and receive no row.
    SelectRowItem(RowItem(row), row);
    ShowMenu(ItemMenu(), x, y);
    return;
  }
  ShowMenu(EmptyRowMenu(), x, y);
}

// Works in two calls: mode 1 makes the row's code list current, and a later call in another mode
// with changed set writes the cell to that current code list. Only name and author, columns 2 and
// 3, are handled.
void CKDRCodelistView::EditCell(long col, long row, short mode, bool changed) {
  m_Sheet.SetReDraw(false);
  CCLObjectManager* manager = GetCLObjectManager();
  if ((col != 2 && col != 3) || !manager) {
    m_Sheet.SetReDraw(true);
    return;
  }
  if (mode == 1) {
    RestoreSavedSelection();
    manager->SetCurrentCodelist(RowItem(row));
  } else if (changed) {
    if (col == 2) {
      UpdateCodelist(row);
    } else {
      UpdateCodelistAuthor(row);
    }
  }
  m_Sheet.SetReDraw(true);
}

// What a typed name does depends on the current code list. An empty name puts the current one back
// into the cell; a name typed while a code list is current renames it; with none current, as in
// the empty row, the name makes a new code list.
void CKDRCodelistView::UpdateCodelist(long row) {
  CCLObjectManager& manager = *GetCLObjectManager();
  const std::string typed = RowItem(row);
  const std::string current = manager.GetCurrentCodelist();
  if (typed.empty()) {
    if (!current.empty()) {
      m_Sheet.SetCodelistName(row, current);
      m_Sheet.GotoCodelistRow(row);
    }
    return;
  }
  if (!current.empty()) {
    try {
      manager.UpdateCurrentCodelist(typed);
      m_Sheet.SetCodelistName(row, typed);
      if (CKDRTreeView* tree = GetKDRTreeView()) tree->UpdateCodelistItem(current, typed);
    } catch (const CCLObjectException&) {
      // After a refused rename the cell gets back the name the model still holds, and the cursor
      // returns to it.
      m_Sheet.SetCodelistName(row, manager.GetCurrentCodelist());
      m_Sheet.GotoCodelistRow(row);
    }
    return;
  }
  if (!manager.CanAddCodelist()) return;
  try {
    manager.AddCodelist(typed);
    manager.SetCurrentCodelist(typed);
    // Row 1 has no code list above it to pass to MoveCodelistItem. There the login name becomes
    // the author, converted to GBK, or an empty author if the conversion fails.
    if (row > 1) {
      manager.MoveCodelistItem(RowItem(row - 1), typed);
    } else {
      manager.UpdateCurrentCodelistAuthor(
          platform::text::toGbkStrict(QString::fromStdString(platform::process::loginName())).value_or(std::string()));
    }
    WriteCodelistRow(row, typed);
    m_Sheet.AddRow();
    if (CKDRTreeView* tree = GetKDRTreeView()) tree->AddCodelistItem(typed);
  } catch (const CCLObjectException&) {
    m_Sheet.SetCodelistName(row, {});
    m_Sheet.GotoCodelistRow(row);
  }
}

// Writes to the current code list, so the row must be the one EditCell made current. The trimmed
// author goes back into the cell only once the model has accepted it.
void CKDRCodelistView::UpdateCodelistAuthor(long row) {
  const std::string author = kdr::trimBlanks(m_Sheet.GetAuthorText(row));
  try {
    GetCLObjectManager()->UpdateCurrentCodelistAuthor(author);
    m_Sheet.SetAuthorText(row, author);
  } catch (const CCLObjectException&) {
  }
}

// Puts a nameless code list into the model and makes it current, so that the property sheet has
// something to edit. Grid and tree hear of it only after OK; any other answer deletes it again.
void CKDRCodelistView::OnAdd() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager || !manager->CanAddCodelist()) return;
  try {
    manager->AddCodelist({});
    manager->SetCurrentCodelist({});
    // The last row is the empty one, so a count above 1 means that the row before it holds the
    // last listed code list.
    if (m_Sheet.GetRowCount() > 1)
      manager->MoveCodelistItem(kdr::trimBlanks(m_Sheet.GetCodelistName(m_Sheet.GetRowCount() - 1)), {});
  } catch (const CCLObjectException&) {
    return;
  }
  auto sheet = std::make_unique<CPSCodelist>(*manager, this);
  if (sheet->DoModal() == platform::ui::IDOK) {
    try {
      const std::string name = manager->GetCurrentCodelist();
      AddCodelistItem(name);
      if (CKDRTreeView* tree = GetKDRTreeView()) tree->AddCodelistItem(name);
    } catch (const CCLObjectException&) {
    }
    return;
  }
  try {
    manager->DeleteCurrentCodelist();
  } catch (const CCLObjectException&) {
  }
}

// Follows the same course as OnAdd with a nameless entry, but places it relative to the current
// code list. The new row can fall in the middle, so after OK the grid and the tree are redrawn as
// a whole.
void CKDRCodelistView::OnInsert() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager || !manager->CanInsertCodelist()) return;
  const std::string current = manager->GetCurrentCodelist();
  try {
    manager->InsertCodelist({}, current);
  } catch (const CCLObjectException&) {
    const long row = m_Sheet.FindCodelistRow(current);
    if (row != -1) {
      m_Sheet.SetCodelistName(row, current);
      m_Sheet.GotoCodelistRow(row);
    }
    return;
  }
  try {
    manager->SetCurrentCodelist({});
    manager->MoveCodelistItem(current, {});
  } catch (const CCLObjectException&) {
    return;
  }
  auto sheet = std::make_unique<CPSCodelist>(*manager, this);
  if (sheet->DoModal() == platform::ui::IDOK) {
    try {
      InsertCodelistItem();
      if (CKDRTreeView* tree = GetKDRTreeView()) tree->RedrawView();
    } catch (const CCLObjectException&) {
    }
    return;
  }
  try {
    manager->DeleteCurrentCodelist();
  } catch (const CCLObjectException&) {
  }
}

void CKDRCodelistView::OnDelete() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  const std::string current = manager->GetCurrentCodelist();
  if (kdr::askDeleteItem(IDS_CODELIST_NOUN, current) != platform::ui::IDOK) return;
  // The row is looked up before the model is touched, so a code list missing from the grid is not
  // deleted.
  const long row = m_Sheet.FindCodelistRow(current);
  if (row == -1) return;
  try {
    manager->DeleteCurrentCodelist();
    DeleteCodelistItem(current);
    if (CKDRTreeView* tree = GetKDRTreeView()) tree->DeleteCodelistItem(current);
  } catch (const CCLObjectException&) {
    m_Sheet.GotoCodelistRow(row);
  }
}

void CKDRCodelistView::OnProperties() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  // The sheet can rename the code list, and grid and tree find their entry by the old name, so it
  // is kept from before the dialog.
  const std::string old = manager->GetCurrentCodelist();
  auto sheet = std::make_unique<CPSCodelist>(*manager, this);
  if (sheet->DoModal() != platform::ui::IDOK) return;
  const std::string renamed = manager->GetCurrentCodelist();
  try {
    UpdateCodelistItem(old, renamed);
    if (CKDRTreeView* tree = GetKDRTreeView()) tree->UpdateCodelistItem(old, renamed);
  } catch (const CCLObjectException&) {
  }
}

// Fills the target pane before switching to it; if that fails, this pane stays in front.
template <typename View>
void CKDRCodelistView::GoTo() {
  auto* view = GetView<View>();
  if (!view) return;
  try {
    view->UpdateSpreadSheet();
  } catch (const CCLObjectException&) {
    return;
  }
  SwitchView(view);
}

void CKDRCodelistView::OnGoToLayer() { GoTo<CKDRLayerView>(); }

void CKDRCodelistView::OnGoToCode() { GoTo<CKDRCodeView>(); }

void CKDRCodelistView::OnGoToAllCode() { GoTo<CKDRAllCodeView>(); }

int CKDRCodelistView::OpenMessageBox(const platform::prompt::Question& question, unsigned text, unsigned caption,
                                     unsigned type) {
  return platform::ui::AfxMessageBox(question, kdr::libraryText(text).toStdString(), type,
                                     kdr::libraryText(caption).toStdString());
}

std::optional<std::string> CKDRCodelistView::AskIvraPath(const std::string& codelistName) {
  kdr::LibraryResources scope;
  CDlgSaveCodelistToIvra dialog(204, nullptr, codelistName, IDS_IVRA_FILTER, this);
  // Beside the list's own file, else where the last export went.
  CCLObjectManager* manager = GetCLObjectManager();
  const std::string file = manager != nullptr ? kdr::nativePathOf(manager->GetCurrentCodelistFilePath()) : "";
  dialog.setStartFolder("Kdr.IvraExport", file.empty() ? std::filesystem::path() : std::filesystem::path(file).parent_path());
  // The model holds paths as engine text.
  std::optional<std::string> enginePath;
  // The check stores its result through a reference to a local, which holds because the dialog
  // runs and ends within this function. A path is returned only after OK, even if the check had
  // accepted one earlier.
  dialog.SetExportCheck([&enginePath](const std::string& path) {
    const platform::fs::AnsiText text = kdr::enginePathOf(path);
    if (!text.text) {
      kdr::refusePathText(platform::fs::shownPathMarked(path), text.refusal);
      return false;
    }
    enginePath = text.text;
    return true;
  });
  if (dialog.DoModal() != platform::ui::IDOK) return {};
  return enginePath;
}

void CKDRCodelistView::SayNotExportedUnsaved() {
  // The save asked for did not happen (cancelled, or refused with its own message): the
  // export, which would convert the list's file, stops.
  platform::prompt::show(platform::ui::InProgramLanguage("The code list was not saved, so it was not output to Ivra.",
                                                         "代码表没有保存，因此没有输出为 Ivra 文件。"),
                         kdr::libraryText(IDS_KDR).toStdString(), platform::prompt::Icon::Warning);
}

void CKDRCodelistView::OnExportCodelistToIvra() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  // An import nobody changed exports from what it was converted into: its data is on disk as
  // it is, so there is nothing to save first.
  const bool onDisk = !manager->GetCurrentCodelistDataFile().empty();
  // A new code list with no data file has to be saved, so the choice is to save or to stop. One
  // that is merely changed can also be exported without saving by answering No.
  if (manager->IsCurrentCodelistNew() && !onDisk) {
    TERRAK_QUESTION(kSaveNewBeforeIvra, "Kdr", "IDS_SAVE_BEFORE_IVRA_NEW", OkCancel, Ok, System);
    if (OpenMessageBox(kSaveNewBeforeIvra, IDS_SAVE_BEFORE_IVRA_NEW, IDS_KDR, platform::ui::MB_ICONEXCLAMATION) !=
        platform::ui::IDOK)
      return;
    OnFileSave();
    // Whether the save took place is read from the model's state afterwards: a list that is still
    // new was not saved.
    if (manager->IsCurrentCodelistNew()) return SayNotExportedUnsaved();
  } else if (manager->IsCurrentCodelistChanged() && !manager->IsCurrentCodelistUnchangedCopy()) {
    TERRAK_QUESTION(kSaveBeforeIvra, "Kdr", "IDS_SAVE_BEFORE_IVRA", YesNoCancel, Yes, System);
    const int answer = OpenMessageBox(kSaveBeforeIvra, IDS_SAVE_BEFORE_IVRA, IDS_KDR, platform::ui::MB_ICONEXCLAMATION);
    if (answer == platform::ui::IDCANCEL) return;
    if (answer == platform::ui::IDYES) {
      OnFileSave();
      if (manager->IsCurrentCodelistChanged()) return SayNotExportedUnsaved();
    }
  }
  const std::optional<std::string> enginePath = AskIvraPath(manager->GetCurrentCodelist());
  if (!enginePath) return;
  // The path is handed over beforehand because the export call itself takes none.
  manager->SetSaveIvraPath(*enginePath);
  try {
    manager->SaveCurrentCodelistToIvra();
  } catch (const CCLObjectException& error) {
    error.ReportError();
  }
}
