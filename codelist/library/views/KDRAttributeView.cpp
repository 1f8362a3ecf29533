/*
 * Lists the attributes of the current code in a grid and turns cell edits, clicks, keys and menu
 * commands into calls on the object manager, which holds the data. Many of those calls act on the
 * manager's current attribute, so EditCell makes the row's attribute current when an edit opens
 * (mode 1) and the Update methods write to it when the edit closes with a change. Results are then
 * read back into the grid, and names are passed on to the tree. The last grid row is kept empty
 * for typing a new name, so attributes fill rows 1 to GetRowCount() - 1. The row editing helpers
 * dereference the manager without a test and rely on their callers for it.
 */
#include "codelist/library/views/KDRAttributeView.h"

#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/dialogs/PSAttribute.h"
#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/TextRules.h"
#include "codelist/library/views/KDRAllCodeView.h"
#include "codelist/library/views/KDRCodeView.h"
#include "codelist/library/views/KDRTreeMenus.h"
#include "codelist/library/views/KDRTreeView.h"
#include "maker/uxk002/MessageBox.h"
#include "platform/text/Numbers.h"
#include "platform/text/Gbk.h"
#include "platform/ui/MessageBoxType.h"

#include <algorithm>
#include <memory>

namespace {

constexpr unsigned IDS_ATTRIBUTE_NOUN = 61260;
constexpr unsigned IDS_LOSE_RANGE = 61457;
constexpr unsigned IDS_LOSE_CHOICES = 61458;
constexpr unsigned IDS_LOSE_DEFAULT = 61461;
constexpr unsigned IDS_CHANGE_SECTION = 61462;
// Column 1 is the properties button; 2 to 7 are name, attribute type, value type, value region,
// values button and default value.
constexpr long kColumns = 7;
constexpr long kValuesCol = 6;
constexpr long kDefaultCol = 7;
constexpr short kEnter = 13, kSpace = 32;

}  // namespace

CKDRAttributeView::CKDRAttributeView(QWidget* parent) : CKDRListView(IDD, parent) {
  kdr::registerTreeMenus();
  AttachSheet(m_Sheet);
  OnCommand(kdr::ID_ATTRIBUTE_ADD, [this] { OnAdd(); });
  OnCommand(kdr::ID_ATTRIBUTE_INSERT, [this] { OnInsert(); });
  OnCommand(kdr::ID_ATTRIBUTE_DELETE, [this] { OnDelete(); });
  OnCommand(kdr::ID_ATTRIBUTE_PROPERTIES, [this] { OnProperties(); });
  OnCommand(kdr::ID_ATTRIBUTE_TO_CODE, [this] { OnGoToCode(); });
  // The update handlers are empty: this view leaves the state of the four code commands as it
  // finds it.
  for (int id : {kdr::ID_CODE_ADD, kdr::ID_CODE_DELETE, kdr::ID_CODE_INSERT, kdr::ID_CODE_PROPERTIES})
    OnUpdateCommand(id, [](platform::ui::CmdUI&) {});
}

CKDRAttributeView::~CKDRAttributeView() = default;

// Only columns 2 to 7 are listed, as column 1 is a button. The numbers must agree with kValuesCol,
// kDefaultCol and the switch in EditCell.
std::vector<CKDRListView::WidthColumn> CKDRAttributeView::WidthColumns() const {
  return {{2, "AttributeName", 30},      {3, "AttributeType", 9},   {4, "AttributeValueType", 9},
          {5, "AttributeValueRegion", 9}, {6, "AttributeValues", 6}, {7, "AttributeDefault", 10}};
}

// Builds the grid without attributes: a single row, which is the empty one for a new name. Redraw
// stays off until the end so that the steps in between are not painted.
void CKDRAttributeView::LayOutGrid() {
  m_Sheet.SetCLObjectManager(GetCLObjectManager());
  m_Sheet.SetReDraw(false);
  EnsureColumn(kColumns);
  for (long col = 2; col <= kColumns; ++col) m_Sheet.SetColumnSetting(col, 1);
  LoadColumnWidths();
  // The heading text ids run in step with the columns: column 2 takes 61301 and column 7 takes
  // 61306.
  for (long col = 2; col <= kColumns; ++col) SetHeading(col, 61299 + static_cast<unsigned>(col));
  m_Sheet.SetRowHeight(0, 12.0);
  m_Sheet.SetRowCount(1);
  m_Sheet.SetColCount(kColumns);
  if (CCLObjectManager* manager = GetCLObjectManager()) {
    const CKDRDefaultValues& values = manager->GetDefVals();
    m_Sheet.SetColHidden(3, values.m_AttrTypeOn.GetValue() == 0);
    m_Sheet.SetColHidden(4, values.m_AttrValueTypeOn.GetValue() == 0);
    m_Sheet.SetColHidden(5, values.m_AttrValueRegionOn.GetValue() == 0);
    // The values button has no switch of its own; it hides together with the value region in
    // column 5.
    m_Sheet.SetColHidden(6, values.m_AttrValueRegionOn.GetValue() == 0);
    m_Sheet.SetColHidden(7, values.m_AttrDefValueOn.GetValue() == 0);
  }
  ApplyCounts();
  m_Sheet.SetReDraw(true);
}

// Answers from the manager's current attribute, not from the active cell. Without a manager, name
// is left as the caller passed it.
KDRActiveElement CKDRAttributeView::GetSelectedItem(std::string& name) const {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return AE_None;
  name = manager->GetCurrentAttribute();
  return name.empty() ? AE_None : AE_ListAttribute;
}

// Rebuilds all rows from the manager. The grid starts with one row, and each pass adds a row and
// fills the one before it. With three attributes the count goes from 1 to 4, the data lands in
// rows 1 to 3 and row 4 stays free.
void CKDRAttributeView::RedrawAllAttribute() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  CSpreadSheet::BulkUpdate bulk(m_Sheet);
  m_Sheet.SetReDraw(false);
  m_Sheet.SetRowCount(1);
  m_Sheet.SetColCount(kColumns);
  m_Sheet.SetDefaultHeadings();
  m_Sheet.SetRowLock(m_Sheet.GetRowCount(), false);
  try {
    for (unsigned i = 0; i < manager->GetCountOfAttribute(); ++i) {
      m_Sheet.AddRow();
      m_Sheet.SetRowLock(m_Sheet.GetRowCount(), false);
      CCLObjectManager::StringArray item;
      manager->GetAttributeItem(i, item);
      m_Sheet.SetAttributeRow(m_Sheet.GetRowCount() - 1, item);
    }
  } catch (const CCLObjectException&) {
    // The rows read so far stay on show with the cursor in the last row's name cell. Redraw has to
    // come back on before the exception leaves, or the grid would stay frozen.
    ApplyCounts();
    m_Sheet.GotoCell(2, m_Sheet.GetRowCount());
    m_Sheet.SetReDraw(true);
    throw;
  }
  const long last = m_Sheet.GetRowCount();
  m_Sheet.SetAttributeName(last, {});
  // No attribute stands behind the last row yet, so the cells to the right of its name are cleared
  // and locked.
  for (long col = 3; col <= m_Sheet.GetColCount(); ++col) {
    m_Sheet.SetCellText(col, last, {});
    m_Sheet.SetCellLocked(col, last, true);
  }
  ApplyCounts();
  m_Sheet.SetReDraw(true);
}

void CKDRAttributeView::FillSpreadSheet() {
  // The superior id is taken from the tree's current code before the rows are rebuilt.
  if (CKDRTreeView* tree = GetKDRTreeView()) SetSuperiorId(tree->GetCurrentCodeId());
  RedrawAllAttribute();
  // This must follow the rebuild, which unlocks the last row. With m_AttrNameEditOn at 0 the row
  // is locked, so no new name can be typed there.
  if (CCLObjectManager* manager = GetCLObjectManager())
    m_Sheet.SetRowLock(m_Sheet.GetRowCount(), manager->GetDefVals().m_AttrNameEditOn.GetValue() == 0);
}

// Looks the attribute up by name and writes its texts into the row. A CCLObjectException passes
// through to the callers, which handle the redraw state and the cursor. The manager must exist.
void CKDRAttributeView::FillRow(long row, const std::string& name) {
  CCLObjectManager& manager = *GetCLObjectManager();
  CCLObjectManager::StringArray item;
  manager.GetAttributeItem(manager.GetAttributeIndex(name), item);
  m_Sheet.SetAttributeRow(row, item);
}

void CKDRAttributeView::AddAttributeItem(const std::string& name) {
  if (!GetCLObjectManager()) return;
  CCLObjectManager& manager = *GetCLObjectManager();
  CCLObjectManager::StringArray item;
  // Read before redraw is switched off, so an exception here leaves the grid unchanged and still
  // painting.
  manager.GetAttributeItem(manager.GetAttributeIndex(name), item);
  m_Sheet.SetReDraw(false);
  // The old last row takes the item and the added row becomes the empty one: with 4 rows, the item
  // goes into row 4 and row 5 is free.
  const long row = m_Sheet.GetRowCount();
  m_Sheet.AddRow();
  m_Sheet.SetAttributeRow(row, item);
  m_Sheet.SetReDraw(true);
}

// Closes the gap by refilling each row from the attribute named in the row below. With attributes
// in rows 1 to 3 and row 4 empty, deleting row 2 copies row 3's attribute into row 2, drops row 4
// and blanks row 3 as the new empty row. The remaining names must still be known to the manager,
// because FillRow reads them there.
void CKDRAttributeView::DeleteAttributeItem(const std::string& name) {
  const long row = m_Sheet.FindAttributeRow(name);
  if (row == -1 || !GetCLObjectManager()) return;
  m_Sheet.SetReDraw(false);
  try {
    for (long r = row; r < m_Sheet.GetRowCount() - 1; ++r) FillRow(r, m_Sheet.GetAttributeName(r + 1));
  } catch (const CCLObjectException&) {
    m_Sheet.SetReDraw(true);
    throw;
  }
  m_Sheet.RemoveLastRow();
  const long last = m_Sheet.GetRowCount();
  m_Sheet.SetAttributeName(last, {});
  for (long col = 3; col <= m_Sheet.GetColCount(); ++col) m_Sheet.SetCellText(col, last, {});
  // The cursor lands on the attribute that moved up, or on the empty row if the last attribute
  // went. The minimum keeps the target inside the shortened grid.
  m_Sheet.GotoAttributeRow(std::min(row, last));
  m_Sheet.SetReDraw(true);
}

// An insert shifts the rows after it, so the whole list is rebuilt instead of patched.
void CKDRAttributeView::InsertAttributeItem() { RedrawAllAttribute(); }

// Expects the manager to have renamed the attribute already: the data is fetched under newName,
// while the row is found under oldName, which the grid still shows.
void CKDRAttributeView::UpdateAttributeItem(const std::string& oldName, const std::string& newName) {
  if (!GetCLObjectManager()) return;
  CCLObjectManager& manager = *GetCLObjectManager();
  CCLObjectManager::StringArray item;
  manager.GetAttributeItem(manager.GetAttributeIndex(newName), item);
  const long row = m_Sheet.FindAttributeRow(oldName);
  if (row == -1) return;
  m_Sheet.SetReDraw(false);
  m_Sheet.SetAttributeRow(row, item);
  m_Sheet.SetReDraw(true);
}

// The name alone identifies the attribute. The last row passes an empty name, and UpdateAttribute
// takes an empty current attribute as the sign to create one.
void CKDRAttributeView::SelectRowItem(const std::string& item, long) {
  if (CCLObjectManager* manager = GetCLObjectManager()) manager->SetCurrentAttribute(item);
}

// ---------------------------------------------------------------------------------------
// Cell editing.

void CKDRAttributeView::EditCell(long col, long row, short mode, bool changed) {
  // Mode 1 means an edit is opening on the cell; with other modes it is closing, and changed tells
  // whether there is something to store.
  m_Sheet.SetReDraw(false);
  CCLObjectManager* manager = GetCLObjectManager();
  // Columns 1 and 6 are buttons, which OnClick and OnKeyPress serve, so there is no text to store
  // for them.
  if (col == 1 || col == kValuesCol || !manager) {
    m_Sheet.SetReDraw(true);
    return;
  }
  if (mode == 1) {
    const std::string name = RowItem(row);
    // The restore comes before SetCurrentAttribute, so whatever it selects, the edited row's
    // attribute ends up current.
    RestoreSavedSelection();
    manager->SetCurrentAttribute(name);
    if (col == kDefaultCol) PrepareSpreadSheetDefaultColumn(row);
  } else if (!changed) {
    // Closing without a change undoes PrepareSpreadSheetDefaultColumn: the cell becomes a text
    // cell again with the stored default. A choice list cell is left alone because the preparation
    // does not touch it either.
    if (col == kDefaultCol &&
        manager->GetCurrentValueRegion() != manager->GetValueRegion(CKDRDefaultValues::ChoiceList)) {
      m_Sheet.SetDefaultTextCell(row);
      m_Sheet.SetDefaultValueText(row, manager->GetCurrentDefaultValue());
    }
  } else {
    switch (col) {
      case 2: UpdateAttribute(row); break;
      case 3: UpdateAttributeType(row); break;
      case 4: UpdateValueType(row); break;
      case 5: UpdateValueRegion(row); break;
      case kDefaultCol: UpdateDefault(row); break;
      default: break;
    }
  }
  m_Sheet.SetReDraw(true);
}

// Gives the default cell a numeric editor while it is being edited. Without a region the limits
// come from the default values; with a range they come from the attribute's own value list. In
// other cases, such as a character type, a choice list or a range whose list is still empty, the
// cell stays as it is. EditCell or UpdateDefault turns it back into a text cell.
void CKDRAttributeView::PrepareSpreadSheetDefaultColumn(long row) {
  CCLObjectManager& manager = *GetCLObjectManager();
  const std::string values = manager.GetCurrentValueList();
  const std::string region = manager.GetCurrentValueRegion();
  const std::string type = manager.GetCurrentValueType();
  const bool real = type == manager.GetValueType(CKDRDefaultValues::Real);
  const bool integer = type == manager.GetValueType(CKDRDefaultValues::Integer);
  if (values.empty() && region == manager.GetValueRegion(CKDRDefaultValues::NoRegion)) {
    if (real) m_Sheet.SetRealDefaultCell(row, manager.GetDefVals().GetValueListNoneRealMinMax());
    if (integer) m_Sheet.SetIntegerDefaultCell(row, manager.GetDefVals().GetValueListNoneIntMinMax());
  } else if (!values.empty() && region == manager.GetValueRegion(CKDRDefaultValues::Range)) {
    if (real) m_Sheet.SetRealDefaultCell(row, values);
    if (integer) m_Sheet.SetIntegerDefaultCell(row, values);
  }
}

// The typed name and the manager's current attribute decide what happens. An emptied name on an
// existing attribute is put back, a name without a current attribute creates one, and a name with
// a current attribute renames it. If both are empty nothing happens.
void CKDRAttributeView::UpdateAttribute(long row) {
  CCLObjectManager& manager = *GetCLObjectManager();
  const std::string name = RowItem(row);
  const std::string current = manager.GetCurrentAttribute();
  if (name.empty()) {
    if (!current.empty()) {
      m_Sheet.SetAttributeName(row, current);
      m_Sheet.GotoAttributeRow(row);
    }
    return;
  }
  if (current.empty()) {
    try {
      manager.AddAttribute(name);
      // In row 1 there is no attribute above to place the new one by, so the move is skipped.
      if (row != 1) manager.MoveAttributeItem(RowItem(row - 1), name);
      // The new empty row first: adding a row unlocks the cells of the row above it.
      m_Sheet.AddRow();
      FillRow(row, name);
      if (CKDRTreeView* tree = GetKDRTreeView()) tree->AddAttributeItem(name, {});
    } catch (const CCLObjectException& error) {
      error.ReportError();
      // A refused name is cleared after the report and the cursor returns to the cell for another
      // try.
      m_Sheet.SetAttributeName(row, {});
      m_Sheet.GotoAttributeRow(row);
    }
    return;
  }
  try {
    manager.UpdateCurrentAttribute(name);
    m_Sheet.SetAttributeName(row, name);
    // The tree still knows the attribute by its old name, which is why current was copied before
    // the manager renamed it.
    if (CKDRTreeView* tree = GetKDRTreeView()) tree->UpdateAttributeItem(current, name);
  } catch (const CCLObjectException&) {
    // After a refusal the manager still has the valid name, so it is shown again.
    m_Sheet.SetAttributeName(row, manager.GetCurrentAttribute());
    m_Sheet.GotoAttributeRow(row);
  }
}

// The attribute type does not affect region, values or default here, so it is stored without a
// question, unlike the value type.
void CKDRAttributeView::UpdateAttributeType(long row) {
  CCLObjectManager& manager = *GetCLObjectManager();
  const std::string text = m_Sheet.GetAttributeTypeText(row);
  m_Sheet.SetAttributeType(row, text);
  manager.UpdateCurrentAttributeType(text);
}

bool CKDRAttributeView::AskWarning(const char* name, unsigned textId) {
  // OK deletes the range, the choices or the default value: Enter keeps them.
  TERRAK_QUESTION(kLoseValues, "Kdr", "IDS_LOSE_RANGE/CHOICES/DEFAULT", OkCancel, Cancel, System);
  CMessageBox box(name);
  return box.Show(this, kLoseValues, kdr::libraryText(textId), kdr::libraryText(IDS_CHANGE_SECTION),
                  platform::ui::MB_ICONEXCLAMATION) == platform::ui::IDOK;
}

// Picks the text id of the question to ask before region's data is dropped, or 0 when nothing
// would be lost. A range or choice list counts only if the value list has content. Without a
// region only the default can be lost, and a default equal to the manager's "none" text, ignoring
// case, does not count. That last check is made for a change of value type only.
unsigned CKDRAttributeView::LossQuestion(const std::string& region, bool askForNoneDefault) const {
  CCLObjectManager& manager = *GetCLObjectManager();
  const bool hasValues = !manager.GetCurrentValueList().empty();
  if (region == manager.GetValueRegion(CKDRDefaultValues::Range)) return hasValues ? IDS_LOSE_RANGE : 0;
  if (region == manager.GetValueRegion(CKDRDefaultValues::ChoiceList)) return hasValues ? IDS_LOSE_CHOICES : 0;
  if (askForNoneDefault && region == manager.GetValueRegion(CKDRDefaultValues::NoRegion))
    return platform::text::equalsNoCase(manager.GetCurrentDefaultValue(), manager.GetDefaultNone()) ? 0
                                                                                                     : IDS_LOSE_DEFAULT;
  return 0;
}

void CKDRAttributeView::UpdateValueType(long row) {
  CCLObjectManager& manager = *GetCLObjectManager();
  const std::string chosen = m_Sheet.GetValueTypeText(row);
  const std::string current = manager.GetCurrentValueType();
  if (chosen == current) return;
  if (const unsigned question = LossQuestion(manager.GetCurrentValueRegion(), true)) {
    if (!AskWarning(kdr::KEY_CHANGE_VALUE_TYPE_WARNING, question)) {
      // On Cancel the stored type goes back into the cell, so grid and manager agree again.
      m_Sheet.SetValueTypeText(row, current);
      return;
    }
  }
  // The sheet sets the row up for the new type first. Type, region and default are then read back
  // from its cells, so the manager stores what the row shows. The value list is emptied because
  // its bounds or choices belonged to the former type.
  m_Sheet.SetValueType(row, chosen);
  manager.UpdateCurrentValueType(m_Sheet.GetValueTypeText(row));
  manager.UpdateCurrentValueRegion(m_Sheet.GetValueRegionText(row));
  manager.UpdateCurrentDefaultValue(m_Sheet.GetDefaultValueText(row));
  manager.UpdateCurrentValueList({});
}

// Follows the same course as UpdateValueType, but keeps the value type and passes false to
// LossQuestion, so leaving the state without a region asks nothing.
void CKDRAttributeView::UpdateValueRegion(long row) {
  CCLObjectManager& manager = *GetCLObjectManager();
  const std::string chosen = m_Sheet.GetValueRegionText(row);
  const std::string current = manager.GetCurrentValueRegion();
  if (chosen == current) return;
  if (const unsigned question = LossQuestion(current, false)) {
    if (!AskWarning(kdr::KEY_CHANGE_VALUE_REGION_WARNING, question)) {
      m_Sheet.SetValueRegionText(row, current);
      return;
    }
  }
  // The sheet needs the value type as well to set up the row for the new region. The region and
  // default are then taken from the cells as they stand afterwards.
  m_Sheet.SetValueRegion(row, chosen, m_Sheet.GetValueTypeText(row));
  manager.UpdateCurrentValueRegion(m_Sheet.GetValueRegionText(row));
  manager.UpdateCurrentDefaultValue(m_Sheet.GetDefaultValueText(row));
  manager.UpdateCurrentValueList({});
}

// Stores a typed default if it is allowed, then shows whatever default the manager holds. A number
// outside the bounds is not stored, so the previous default reappears in the cell.
void CKDRAttributeView::UpdateDefault(long row) {
  CCLObjectManager& manager = *GetCLObjectManager();
  const std::string typed = m_Sheet.GetDefaultValueText(row);
  const std::string region = manager.GetCurrentValueRegion();
  const std::string type = manager.GetCurrentValueType();
  // A choice list cell keeps its kind, whereas the branches below go back to a text cell.
  if (region == manager.GetValueRegion(CKDRDefaultValues::ChoiceList)) {
    manager.UpdateCurrentDefaultValue(typed);
    m_Sheet.SetDefaultValueText(row, manager.GetCurrentDefaultValue());
    return;
  }
  if (type == manager.GetValueType(CKDRDefaultValues::Character)) {
    manager.UpdateCurrentDefaultValue(typed);
    m_Sheet.SetDefaultTextCell(row);
    m_Sheet.SetDefaultValueText(row, manager.GetCurrentDefaultValue());
    return;
  }
  std::string bounds = manager.GetCurrentValueList();
  // Without a region the attribute has no bounds of its own, so the general limits apply: the
  // integer ones for Integer, the real ones for other types that reach this point.
  if (region == manager.GetValueRegion(CKDRDefaultValues::NoRegion))
    bounds = type == manager.GetValueType(CKDRDefaultValues::Integer) ? manager.GetDefVals().GetValueListNoneIntMinMax()
                                                                      : manager.GetDefVals().GetValueListNoneRealMinMax();
  // The bounds are two numbers in one text, divided by the first character of STR_VALUE_SEPARATOR.
  // If it is absent, as in an empty list, no typed value is accepted.
  const std::size_t separator = bounds.find(kdr::STR_VALUE_SEPARATOR[0]);
  // Bounds and value are read without the locale; a reversed range is a range too.
  const double first = platform::text::crtAtof(bounds.substr(0, separator));
  const double second = separator == std::string::npos ? first : platform::text::crtAtof(bounds.substr(separator + 1));
  const double value = platform::text::crtAtof(typed);
  // Both ends belong to the range. With bounds of 10 and 1 the test runs from 1 to 10, so 5 and 10
  // are stored and 12 is not.
  if (separator != std::string::npos && value >= std::min(first, second) && value <= std::max(first, second))
    manager.UpdateCurrentDefaultValue(typed);
  m_Sheet.SetDefaultTextCell(row);
  m_Sheet.SetDefaultValueText(row, manager.GetCurrentDefaultValue());
}

// ---------------------------------------------------------------------------------------
// Clicks, menus and keys.

void CKDRAttributeView::OpenValuesSheet(long row) {
  // The name is kept from before the dialog because the user may rename the attribute there; the
  // tree needs the old name to find its item.
  CCLObjectManager& manager = *GetCLObjectManager();
  const std::string name = RowItem(row);
  manager.SetCurrentAttribute(name);
  // The sheet opens on page 1 if the attribute has a value region, otherwise on page 0.
  const unsigned page =
      manager.GetCurrentAttributeValueRegion() == manager.GetValueRegion(CKDRDefaultValues::NoRegion) ? 0 : 1;
  auto sheet = std::make_unique<CPSAttribute>(manager, page, this);
  if (sheet->DoModal() != platform::ui::IDOK) return;
  try {
    m_Sheet.SetReDraw(false);
    // Filled under the name that is current after the dialog, which may differ from the one the
    // row shows.
    FillRow(row, manager.GetCurrentAttribute());
    m_Sheet.SetReDraw(true);
    if (CKDRTreeView* tree = GetKDRTreeView()) tree->UpdateAttributeItem(name, manager.GetCurrentAttribute());
  } catch (const CCLObjectException&) {
    // FillRow may have thrown while redraw was off, so it is switched on here too.
    m_Sheet.SetReDraw(true);
  }
}

void CKDRAttributeView::OnClick(long col, long row) {
  if (row == 0 || (col != 1 && col != kValuesCol)) {
    CKDRListView::OnClick(col, row);
    return;
  }
  if (!GetCLObjectManager()) return;
  // A locked value type means the values cannot be edited either. RedrawAllAttribute locks that
  // cell in the empty last row, where the button has no attribute to open.
  if (col == kValuesCol && m_Sheet.IsValueTypeLocked(row)) return;
  if (col == 1) {
    CKDRListView::OnClick(col, row);
    return;
  }
  // The saved selection is restored first; OpenValuesSheet then makes the clicked row's attribute
  // current.
  RestoreSavedSelection();
  OpenValuesSheet(row);
}

void CKDRAttributeView::OnRightClick(short, long col, long row, long x, long y) {
  try {
    // A cell still being edited is closed before the selection moves. If that throws, no menu
    // opens and the cursor stays.
    ReleaseEditMode();
  } catch (const CCLObjectException&) {
    return;
  }
  // Headings and the sheet's last row belong to no attribute, so they get the menu for empty rows.
  if (row == 0 || col == 0 || row == m_Sheet.GetMaxRows()) {
    ShowMenu(EmptyRowMenu(), x, y);
    return;
  }
  m_Sheet.SetActiveCell(col, row);
  // The menu commands act on the manager's current attribute, so the clicked row must be selected
  // before the menu opens.
  SelectRowItem(RowItem(row), row);
  ShowMenu(ItemMenu(), x, y);
}

void CKDRAttributeView::OnContextMenu(const QPoint& point) {
  RestoreSavedSelection();
  // A point of (-1, -1) carries no position; the menu then opens 5 pixels inside the top left
  // corner of the contents.
  const QPoint at = point == QPoint(-1, -1) ? mapToGlobal(contentsRect().topLeft()) + QPoint(5, 5) : point;
  CCLObjectManager* manager = GetCLObjectManager();
  if (manager && manager->GetDefVals().m_AttrNameEditOn.GetValue() == 0) {
    // The context menu without "Add...": shown through ShowMenu's trimming of menu 134.
    ShowMenu(EmptyRowMenu(), 0, 0);
    return;
  }
  ShowContextMenu(EmptyRowMenu(), at);
}

void CKDRAttributeView::OnKeyPress(short& key) {
  const long col = m_Sheet.GetActiveCol();
  // Space works as a click on the two button columns; elsewhere it is left to the cell as a typed
  // character.
  if (key == kSpace && (col == 1 || col == kValuesCol)) {
    OnClick(col, m_Sheet.GetActiveRow());
  } else if (key == kEnter) {
    ProcessEnterKey();
  }
}

void CKDRAttributeView::ProcessEnterKey() {
  if (m_Sheet.GetActiveCol() == kValuesCol && !m_Sheet.GetEditMode()) {
    // Enter on the values button never starts an edit: it moves on as on column 1.
    const long row = m_Sheet.GetActiveRow();
    m_Sheet.SetCol(kValuesCol);
    m_Sheet.SetRow(row);
    // The values button is the last visible column when LayOutGrid has hidden the default column,
    // and Enter then takes a different action.
    m_Sheet.SetEditEnterAction(kValuesCol == m_Sheet.GetLastVisibleCol() ? 8 : 4);
    return;
  }
  CKDRListView::ProcessEnterKey();
}

// ---------------------------------------------------------------------------------------
// Commands.

void CKDRAttributeView::OnAdd() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  try {
    // The attribute is created with an empty name and made current before the sheet opens, so the
    // sheet has an object to edit. Cancel deletes it again below.
    manager->AddAttribute({});
    manager->SetCurrentAttribute({});
    // A row count of 1 means the list holds no attribute to place the new one by.
    if (m_Sheet.GetRowCount() != 1) manager->MoveAttributeItem(RowItem(m_Sheet.GetRowCount() - 1), {});
  } catch (const CCLObjectException& error) {
    error.ReportError();
    return;
  }
  auto sheet = std::make_unique<CPSAttribute>(*manager, 0, this);
  if (sheet->DoModal() == platform::ui::IDOK) {
    try {
      const std::string name = manager->GetCurrentAttribute();
      AddAttributeItem(name);
      if (CKDRTreeView* tree = GetKDRTreeView()) tree->AddAttributeItem(name, {});
    } catch (const CCLObjectException&) {
    }
    return;
  }
  try {
    // The nameless attribute is still the current one after Cancel, so this removes what was added
    // above.
    manager->DeleteCurrentAttribute();
  } catch (const CCLObjectException&) {
  }
}

void CKDRAttributeView::OnInsert() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager || manager->GetDefVals().m_AttrNameEditOn.GetValue() == 0) return;
  // Kept because the current attribute is replaced by the nameless one below, while the insert
  // position still refers to this one.
  const std::string current = manager->GetCurrentAttribute();
  try {
    manager->InsertAttribute({}, current);
    manager->SetCurrentAttribute({});
    manager->MoveAttributeItem(current, {});
  } catch (const CCLObjectException&) {
    const long row = m_Sheet.FindAttributeRow(current);
    if (row != -1) {
      m_Sheet.SetAttributeName(row, current);
      m_Sheet.GotoAttributeRow(row);
    }
    return;
  }
  auto sheet = std::make_unique<CPSAttribute>(*manager, 0, this);
  if (sheet->DoModal() == platform::ui::IDOK) {
    try {
      InsertAttributeItem();
    } catch (const CCLObjectException&) {
    }
    // The tree is redrawn as a whole, since the new attribute stands between others rather than at
    // the end.
    if (CKDRTreeView* tree = GetKDRTreeView()) tree->RedrawView();
    return;
  }
  try {
    manager->DeleteCurrentAttribute();
  } catch (const CCLObjectException&) {
  }
}

void CKDRAttributeView::OnDelete() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager || manager->GetDefVals().m_AttrNameEditOn.GetValue() == 0) return;
  const std::string name = manager->GetCurrentAttribute();
  if (kdr::askDeleteItem(IDS_ATTRIBUTE_NOUN, name) != platform::ui::IDOK) return;
  // The row is looked up before anything is deleted, so the handler below can still return the
  // cursor to it.
  const long row = m_Sheet.FindAttributeRow(name);
  if (row == -1) return;
  try {
    // The manager deletes first. If it refuses, grid and tree are untouched, and
    // DeleteAttributeItem can refill its rows from a list that no longer has the attribute.
    manager->DeleteCurrentAttribute();
    DeleteAttributeItem(name);
    if (CKDRTreeView* tree = GetKDRTreeView()) tree->DeleteAttributeItem(name);
  } catch (const CCLObjectException&) {
    m_Sheet.GotoAttributeRow(row);
  }
}

void CKDRAttributeView::OnProperties() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  // Taken before the dialog, as grid and tree still list the attribute under this name after a
  // rename.
  const std::string old = manager->GetCurrentAttribute();
  auto sheet = std::make_unique<CPSAttribute>(*manager, 0, this);
  if (sheet->DoModal() != platform::ui::IDOK) return;
  try {
    const std::string renamed = manager->GetCurrentAttribute();
    UpdateAttributeItem(old, renamed);
    if (CKDRTreeView* tree = GetKDRTreeView()) tree->UpdateAttributeItem(old, renamed);
  } catch (const CCLObjectException&) {
  }
}

void CKDRAttributeView::OnGoToCode() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  // With the layer view enabled the codes are shown by CKDRCodeView, otherwise by CKDRAllCodeView.
  CKDRFormView* target = manager->IsLayerViewEnabled() ? static_cast<CKDRFormView*>(GetView<CKDRCodeView>())
                                                       : static_cast<CKDRFormView*>(GetView<CKDRAllCodeView>());
  if (!target) return;
  try {
    // The target is filled before the switch, so if that fails the user stays on this pane.
    target->UpdateSpreadSheet();
  } catch (const CCLObjectException&) {
    return;
  }
  SwitchView(target);
}
