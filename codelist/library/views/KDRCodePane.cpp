/*
 * Lists codes in a grid and carries cell edits and menu commands over to the object manager, with
 * the tree kept in step. As the manager works on a current layer and a current code, opening an
 * edit selects both, and closing it writes the changed cell to that code. The list is filled in a
 * fixed order: BeginCodeRows switches redraw off, AppendCurrentLayerCodes adds rows, and
 * FinishLastRow prepares the empty last row and switches redraw on. Typing an id into that last
 * row creates a code. New codes made by command exist in the manager with an empty id while the
 * dialog is open and are deleted on Cancel.
 */
#include "codelist/library/views/KDRCodePane.h"

#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/dialogs/DlgCode.h"
#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/TextRules.h"
#include "codelist/library/views/KDRCodelistView.h"
#include "codelist/library/views/KDRLayerView.h"
#include "codelist/library/views/KDRTreeView.h"
#include "maker/uxk002/MessageBox.h"
#include "platform/ui/MessageBoxType.h"

#include <memory>

namespace {

constexpr unsigned IDS_CODE_NOUN = 61259;
constexpr unsigned IDS_CHANGE_SECTION = 61462;
constexpr unsigned IDS_NO_HOT_KEYS = 61481;
// Column 2 is the code, 3 the short cut, 4 the description and 5 the object type.
constexpr long kColumns = 5;
// Must equal CKDRAttributeView::IDD, since OnGoToAttribute finds that pane by this number.
constexpr unsigned kAttributeTemplate = 103;

}  // namespace

CKDRCodePane::CKDRCodePane(QWidget* parent) : CKDRListView(IDD, parent) {
  AttachSheet(m_Sheet);
  OnCommand(kdr::ID_CODE_ADD, [this] { OnAdd(); });
  OnCommand(kdr::ID_CODE_INSERT, [this] { OnInsert(); });
  OnCommand(kdr::ID_CODE_DELETE, [this] { OnDelete(); });
  OnCommand(kdr::ID_CODE_PROPERTIES, [this] { OnProperties(); });
  OnCommand(kdr::ID_CODE_TO_LAYER, [this] { OnGoToLayer(); });
  OnCommand(kdr::ID_CODE_TO_CODELIST, [this] { OnGoToCodelist(); });
  OnCommand(kdr::ID_CODE_TO_ATTRIBUTE, [this] { OnGoToAttribute(); });
  OnCommand(kdr::ID_CODE_TO_INFO, [this] { OnGoToInfo(); });
  for (int id : {kdr::ID_CODE_ADD, kdr::ID_CODE_DELETE, kdr::ID_CODE_INSERT, kdr::ID_CODE_PROPERTIES})
    OnUpdateCommand(id, [](platform::ui::CmdUI&) {});
}

CKDRCodePane::~CKDRCodePane() = default;

void CKDRCodePane::LayOutGrid() {
  m_Sheet.SetCLObjectManager(GetCLObjectManager());
  m_Sheet.SetReDraw(false);
  LoadColumnWidths();
  // The text ids do not follow the column order: column 4 takes 61293 and column 3 takes 61294.
  // Numbering them in a loop would swap the two headings.
  SetHeading(2, 61292);
  SetHeading(4, 61293);
  SetHeading(3, 61294);
  SetHeading(5, 61469);
  m_Sheet.SetRowCount(1);
  m_Sheet.SetColCount(kColumns);
  if (CCLObjectManager* manager = GetCLObjectManager()) {
    const CKDRDefaultValues& values = manager->GetDefVals();
    m_Sheet.SetColHidden(4, values.m_CodeDescriptionOn.GetValue() == 0);
    m_Sheet.SetColHidden(3, values.m_CodeShortCutOn.GetValue() == 0);
    m_Sheet.SetColHidden(5, values.m_CodeObjectTypeOn.GetValue() == 0);
  }
  ApplyCounts();
  if (HeadingRowHeight()) m_Sheet.SetRowHeight(0, 12.0);
  m_Sheet.SetReDraw(true);
}

KDRActiveElement CKDRCodePane::GetSelectedItem(std::string& name) const {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return AE_None;
  name = manager->GetCurrentCode();
  return name.empty() ? AE_None : AE_ListCode;
}

void CKDRCodePane::FillSpreadSheet() {
  if (CKDRTreeView* tree = GetKDRTreeView()) SetSuperiorId(SuperiorIdOf(*tree));
  RedrawAllCode();
}

// Offers the allowed object types in column 5. The list is one text with tabs between the entries
// and none at either end: A, B and C become A, tab, B, tab, C.
void CKDRCodePane::SetComboboxCodeObjectTypes(long row) {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  std::vector<std::string> types;
  manager->GetDefVals().m_CodeObjectType.GetAllowedTexts(types);
  std::string list;
  for (const std::string& type : types) {
    if (!list.empty()) list += kdr::STR_TAB;
    list += type;
  }
  m_Sheet.SetComboCell(5, row, false, list);
}

// Fills a row from the code at index in the current layer. The combo box is set up before the
// object type is written, so the text goes into a cell that already has its list.
void CKDRCodePane::FillCodeRow(long row, unsigned index) {
  CCLObjectManager& manager = *GetCLObjectManager();
  m_Sheet.SetCodeText(row, manager.GetCode(index));
  m_Sheet.SetDescriptionText(row, manager.GetCodeName(index));
  m_Sheet.SetShortCutText(row, manager.GetCodeShortCut(index));
  SetComboboxCodeObjectTypes(row);
  m_Sheet.SetObjectTypeText(row, manager.GetCodeObjectType(index));
}

// Does the same as FillCodeRow for the manager's current code, so no index is needed; the caller
// must have made the right code current.
void CKDRCodePane::FillFromCurrentCode(long row) {
  CCLObjectManager& manager = *GetCLObjectManager();
  m_Sheet.SetCodeText(row, manager.GetCurrentCode());
  m_Sheet.SetDescriptionText(row, manager.GetCurrentCodeName());
  m_Sheet.SetShortCutText(row, manager.GetCurrentCodeShortCut());
  SetComboboxCodeObjectTypes(row);
  m_Sheet.SetObjectTypeText(row, manager.GetCurrentCodeObjectType());
}

// Leaves redraw off on return. FinishLastRow switches it on again, so each call must be followed
// by that one.
void CKDRCodePane::BeginCodeRows() {
  m_Sheet.SetReDraw(false);
  m_Sheet.SetRowCount(1);
  m_Sheet.SetColCount(kColumns);
}

// Starts at the present last row, so it can run several times between BeginCodeRows and
// FinishLastRow, with another layer current each time.
void CKDRCodePane::AppendCurrentLayerCodes() {
  CCLObjectManager& manager = *GetCLObjectManager();
  CSpreadSheet::BulkUpdate bulk(m_Sheet);
  for (unsigned i = 0;; ++i) {
    // There is no count to go by: the first empty id ends the list. Two codes fill rows 1 and 2
    // and leave row 3 empty.
    if (manager.GetCode(i).empty()) break;
    FillCodeRow(m_Sheet.GetRowCount(), i);
    m_Sheet.AddRow();
  }
}

void CKDRCodePane::FinishLastRow() {
  const long last = m_Sheet.GetRowCount();
  m_Sheet.SetCodeText(last, {});
  // Without a code there is nothing to hold these values, so only the id cell of the last row is
  // left for typing.
  for (long c = 3; c <= m_Sheet.GetColCount(); ++c) {
    m_Sheet.SetCellLocked(c, last, true);
    m_Sheet.SetCellText(c, last, {});
  }
  ApplyCounts();
  m_Sheet.SetReDraw(true);
}

// The argument is not used: the texts come from the current code, which must already be the new
// one. It takes over the empty row, and AddRow supplies the next empty one.
void CKDRCodePane::AddCodeItem(const std::string&) {
  if (!GetCLObjectManager()) return;
  m_Sheet.SetReDraw(false);
  FillFromCurrentCode(m_Sheet.GetRowCount());
  m_Sheet.AddRow();
  m_Sheet.SetReDraw(true);
}

void CKDRCodePane::DeleteCodeItem(const std::string& code) {
  const long row = m_Sheet.FindCodeRow(code);
  if (row == -1) return;
  m_Sheet.SetReDraw(false);
  // The rows after it move up, each with its texts and its combo box.
  m_Sheet.RemoveRowAt(row);
  // After the removal this row holds the following code, or is the empty row if the last code was
  // deleted.
  m_Sheet.GotoCodeRow(row);
  m_Sheet.SetReDraw(true);
}

// The codes after the new one change rows, so the list is built again.
void CKDRCodePane::InsertCodeItem() { RedrawAllCode(); }

// The row is found under the old id, which the grid still shows, while the texts come from the
// current code after the change.
void CKDRCodePane::UpdateCodeItem(const std::string& oldCode, const std::string&) {
  const long row = m_Sheet.FindCodeRow(oldCode);
  if (row == -1 || !GetCLObjectManager()) return;
  m_Sheet.SetReDraw(false);
  FillFromCurrentCode(row);
  m_Sheet.SetReDraw(true);
}

void CKDRCodePane::SelectRowItem(const std::string& item, long) {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  // The layer is selected before the code, so that the code is looked for in the layer it belongs
  // to.
  SelectCodeLayer(item);
  manager->SetCurrentCode(item);
}

// Trimmed so that it can be compared with the trimmed text of an object type cell; empty if the
// lookup finds no text.
std::string CKDRCodePane::PointText() const {
  std::string text;
  if (!GetCLObjectManager()->GetDefVals().m_CodeObjectType.GetAllowedValueText(CKDRDefaultValues::Point, text))
    return {};
  return kdr::trimBlanks(text);
}

// Tells whether EditShortCut and EditObjectType must question a short cut on a Point code. Both
// ends count: 2000 and 2998 are inside, 2999 is not.
bool CKDRCodePane::PointRuleTemplate() const {
  const unsigned id = GetCLObjectManager()->GetDefVals().GetCurrTemplateID();
  return id >= 2000 && id <= 2998;
}

void CKDRCodePane::EditCell(long col, long row, short mode, bool changed) {
  m_Sheet.SetReDraw(false);
  CCLObjectManager* manager = GetCLObjectManager();
  if (col < 2 || col > 5 || !manager) {
    m_Sheet.SetReDraw(true);
    return;
  }
  if (mode == 1) {
    RestoreSavedSelection();
    const std::string code = RowItem(row);
    // An empty id means the last row, where a code is about to be created, so a layer is prepared
    // for it instead of looked up. The empty current code set below tells EditCodeId to add rather
    // than rename.
    if (code.empty()) {
      PrepareLayerForNewCode(false);
    } else {
      SelectCodeLayer(code);
    }
    manager->SetCurrentCode(code);
  } else if (changed) {
    switch (col) {
      case 2:
        EditCodeId(row);
        break;
      case 3:
        EditShortCut(row);
        break;
      case 4: {
        std::string text = kdr::trimBlanks(m_Sheet.GetDescriptionText(row));
        try {
          manager->UpdateCurrentCodeName(text);
          m_Sheet.SetDescriptionText(row, text);
        } catch (const CCLObjectException&) {
          // A refused description is replaced by the stored one and the cursor goes back to the
          // cell.
          m_Sheet.SetDescriptionText(row, manager->GetCurrentCodeName());
          m_Sheet.GotoCell(4, row);
        }
        break;
      }
      default:
        EditObjectType(row);
    }
  }
  m_Sheet.SetReDraw(true);
}

void CKDRCodePane::EditShortCut(long row) {
  CCLObjectManager& manager = *GetCLObjectManager();
  // The model reduces the text ("012" is 12) and gives back the present short cut when it
  // refuses the text (not 0 to 99, or taken).
  std::string shortCut = kdr::trimBlanks(m_Sheet.GetShortCutText(row));
  const std::string objectType = kdr::trimBlanks(m_Sheet.GetObjectTypeText(row));
  // The question comes up only if there is a short cut to lose; clearing the cell on a Point code
  // passes straight through.
  if (PointRuleTemplate() && objectType == PointText() && !shortCut.empty()) {
    CMessageBox box(kdr::KEY_DELETE_SHORT_CUT_WARNING);
    if (box.Show(this, kdr::libraryText(IDS_NO_HOT_KEYS), kdr::libraryText(IDS_CHANGE_SECTION),
                 platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION) == platform::ui::IDOK)
      shortCut.clear();
  }
  try {
    manager.UpdateCurrentCodeShortCut(shortCut);
  } catch (const CCLObjectException&) {
    shortCut = manager.GetCurrentCodeShortCut();
  }
  m_Sheet.SetShortCutText(row, shortCut);
}

// Choosing Point under the point rule costs the code its short cut. If there is one, the user
// decides: OK clears it and stores Point, while any other answer keeps it and the former type.
void CKDRCodePane::EditObjectType(long row) {
  CCLObjectManager& manager = *GetCLObjectManager();
  std::string type = kdr::trimBlanks(m_Sheet.GetObjectTypeText(row));
  try {
    if (type == PointText() && PointRuleTemplate()) {
      bool keep = false;
      if (!kdr::trimBlanks(m_Sheet.GetShortCutText(row)).empty()) {
        // OK deletes the short cut: Enter keeps it.
        TERRAK_QUESTION(kDeleteShortCut, "Kdr", "IDS_NO_HOT_KEYS", OkCancel, Cancel, System);
        CMessageBox box(kdr::KEY_DELETE_SHORT_CUT_WARNING);
        keep = box.Show(this, kDeleteShortCut, kdr::libraryText(IDS_NO_HOT_KEYS), kdr::libraryText(IDS_CHANGE_SECTION),
                        platform::ui::MB_ICONEXCLAMATION) != platform::ui::IDOK;
      }
      if (keep) {
        // The short cut stays, so the stored type replaces Point and is written back unchanged
        // below.
        type = manager.GetCurrentCodeObjectType();
      } else {
        std::string none;
        // The short cut is removed before the type is stored, so Point is set on a code that no
        // longer has one.
        manager.UpdateCurrentCodeShortCut(none);
        m_Sheet.SetShortCutText(row, {});
      }
    }
    manager.UpdateCurrentCodeObjectType(type);
  } catch (const CCLObjectException&) {
    type = manager.GetCurrentCodeObjectType();
  }
  // The list is set again before the text, which may be the restored type rather than the one
  // chosen.
  SetComboboxCodeObjectTypes(row);
  m_Sheet.SetObjectTypeText(row, type);
}

// An emptied id is put back, an id with a current code renames it, and an id without one adds a
// code. EditCell has set the current code, or an empty one, when the edit opened.
void CKDRCodePane::EditCodeId(long row) {
  CCLObjectManager& manager = *GetCLObjectManager();
  std::string id = RowItem(row);
  const std::string current = manager.GetCurrentCode();
  if (id.empty()) {
    if (!current.empty()) {
      m_Sheet.SetCodeText(row, current);
      m_Sheet.GotoCodeRow(row);
    }
    return;
  }
  if (!current.empty()) {
    try {
      manager.UpdateCurrentCode(id);
      m_Sheet.SetCodeText(row, id);
      // The tree finds its item by the former id, copied before the manager changed it.
      if (CKDRTreeView* tree = GetKDRTreeView()) tree->UpdateCodeItem(current, id);
    } catch (const CCLObjectException&) {
      m_Sheet.SetCodeText(row, manager.GetCurrentCode());
      m_Sheet.GotoCodeRow(row);
    }
    return;
  }
  try {
    CCLObjectManager::StringArray added;
    // Besides adding the code, the manager lists in added the attributes that came with it, so the
    // tree can show them too.
    manager.AddCode(id, &added);
    m_Sheet.SetCodeText(row, id);
    SetComboboxCodeObjectTypes(row);
    // The new code has not been made current here, so its values are read by index.
    m_Sheet.SetObjectTypeText(row, manager.GetCodeObjectType(manager.GetCodeIndex(id)));
    m_Sheet.SetDescriptionText(row, manager.GetCodeName(manager.GetCodeIndex(id)));
    m_Sheet.SetShortCutText(row, manager.GetCodeShortCut(manager.GetCodeIndex(id)));
    m_Sheet.AddRow();
    if (CKDRTreeView* tree = GetKDRTreeView()) {
      // The code goes into the tree before its attributes, which are added under its id.
      tree->AddCodeItem(id);
      for (const std::string& attribute : added) tree->AddAttributeItem(attribute, id);
    }
  } catch (const CCLObjectException& error) {
    error.ReportError();
    m_Sheet.SetCodeText(row, {});
    m_Sheet.GotoCodeRow(row);
  }
}

void CKDRCodePane::OnAdd() {
  CCLObjectManager* manager = GetCLObjectManager();
  // Nothing is created if no layer can be prepared for the new code.
  if (!manager || !PrepareLayerForNewCode(true)) return;
  try {
    manager->AddCode({}, nullptr);
    SelectCodeLayer({});
  } catch (const CCLObjectException& error) {
    error.ReportError();
    return;
  }
  manager->SetCurrentCode({});
  auto dialog = std::make_unique<CDlgCode>(*manager, this);
  if (dialog->DoModal() == platform::ui::IDOK) {
    const std::string code = manager->GetCurrentCode();
    // Reads the current code, so it must run while the code from the dialog is still current.
    AddCodeItem(code);
    if (CKDRTreeView* tree = GetKDRTreeView()) {
      tree->AddCodeItem(code);
      tree->RedrawView();
    }
    return;
  }
  try {
    // After Cancel the code with the empty id is still current and is taken out again.
    manager->DeleteCurrentCode();
  } catch (const CCLObjectException&) {
  }
}

void CKDRCodePane::OnInsert() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  // Needed after the current code has been replaced: it marks the insert position and finds the
  // row if the insert fails.
  const std::string current = manager->GetCurrentCode();
  try {
    manager->InsertCode({}, current);
    SelectCodeLayer({});
  } catch (const CCLObjectException&) {
    const long row = m_Sheet.FindCodeRow(current);
    if (row != -1) {
      m_Sheet.SetCodeText(row, current);
      m_Sheet.GotoCodeRow(row);
    }
    return;
  }
  manager->SetCurrentCode({});
  auto dialog = std::make_unique<CDlgCode>(*manager, this);
  if (dialog->DoModal() == platform::ui::IDOK) {
    try {
      InsertCodeItem();
    } catch (const CCLObjectException&) {
    }
    if (CKDRTreeView* tree = GetKDRTreeView()) tree->RedrawView();
    return;
  }
  try {
    manager->DeleteCurrentCode();
  } catch (const CCLObjectException&) {
  }
}

void CKDRCodePane::OnDelete() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  const std::string current = manager->GetCurrentCode();
  if (kdr::askDeleteItem(IDS_CODE_NOUN, current) != platform::ui::IDOK) return;
  // Looked up while the code is still listed; a code without a row is not deleted.
  const long row = m_Sheet.FindCodeRow(current);
  if (row == -1) return;
  try {
    // The manager goes first, so grid and tree drop the code only after it has accepted the
    // deletion.
    manager->DeleteCurrentCode();
    DeleteCodeItem(current);
    if (CKDRTreeView* tree = GetKDRTreeView()) tree->DeleteCodeItem(current);
  } catch (const CCLObjectException&) {
    m_Sheet.SetDescriptionText(row, {});
    m_Sheet.GotoCodeRow(row);
  }
}

void CKDRCodePane::OnProperties() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  // The dialog may change the id, and grid and tree can find the code only under the former one.
  const std::string old = manager->GetCurrentCode();
  auto dialog = std::make_unique<CDlgCode>(*manager, this);
  if (dialog->DoModal() != platform::ui::IDOK) return;
  const std::string renamed = manager->GetCurrentCode();
  UpdateCodeItem(old, renamed);
  if (CKDRTreeView* tree = GetKDRTreeView()) tree->UpdateCodeItem(old, renamed);
}

namespace {

// Fills the target view before showing it. If there is no such view or filling it fails, the
// present pane stays in front.
template <typename View>
void switchTo(CKDRCodePane& from) {
  auto* view = from.GetView<View>();
  if (!view) return;
  try {
    view->UpdateSpreadSheet();
  } catch (const CCLObjectException&) {
    return;
  }
  from.SwitchView(view);
}

}  // namespace

void CKDRCodePane::OnGoToLayer() { switchTo<CKDRLayerView>(*this); }

void CKDRCodePane::OnGoToCodelist() { switchTo<CKDRCodelistView>(*this); }

void CKDRCodePane::OnGoToAttribute() {
  // The attribute pane is known by its form template.
  for (unsigned i = 0; i < GetCountOfView(); ++i) {
    auto* pane = dynamic_cast<CKDRFormView*>(GetView(i));
    // Views that are not form views, or have another template, are passed over; if none matches,
    // the command does nothing.
    if (!pane || pane->GetTemplateId() != kAttributeTemplate) continue;
    try {
      pane->UpdateSpreadSheet();
    } catch (const CCLObjectException&) {
      return;
    }
    SwitchView(pane);
    return;
  }
}
