/*
 * Lets the user choose which columns of a report view are shown, in what order and how wide. The
 * dialog hosts a list with one row per column; its buttons call the list, and the list calls back
 * after a selection or check change so the buttons can be enabled afresh. Edits stay in the rows
 * until OnOK, when UpdateReportViewToCustomize applies them to the view and stores them. Methods
 * taking a row expect the list's real item index, which is neither the screen position nor
 * necessarily the view's real column.
 */
#include "Nvx/Dll/views/NvxReportViewColumnsDlg.h"

#include "Nvx/Dll/NvxBeep.h"
#include "Nvx/Dll/NvxCompare.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxWaitCursor.h"
#include "Nvx/Dll/controls/NvxEditInteger.h"
#include "Nvx/Dll/controls/NvxEditSwitched.h"
#include "Nvx/Dll/views/NvxListViewListCtrl.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <string>

namespace {

constexpr UINT kNone = static_cast<UINT>(-1);
constexpr UINT kShow = 5;  // SW_SHOW
constexpr UINT kAlignLeft = 0, kAlignRight = 1;

// Menu 26264: the headings of the chooser's list.
void registerColumnMenu() {
  // The function-local static makes the registration run once per process, however many lists are
  // constructed.
  static const bool registered = [] {
    namespace ui = platform::ui;
    ui::registerMenu(CNvxReportViewColumnsDlgReport::kMenuColumns,
                     {ui::menuCommand(0, "Order"), ui::menuCommand(1, "Column"), ui::menuCommand(2, "Width")});
    return true;
  }();
  (void)registered;
}

// The buttons in the order ShowButtons walks them (from bit 128 down to bit 1).
struct ButtonOfBit {
  long bit;
  UINT id;
};
// GetButtonWindow uses an entry's index here as the index into m_buttons, so that array needs at
// least as many elements as this table.
constexpr ButtonOfBit kButtons[] = {
    {CNvxReportViewColumnsDlg::ButtonResetOrder, CNvxReportViewColumnsDlg::IDC_RESET_ORDER},
    {CNvxReportViewColumnsDlg::ButtonResetVisible, CNvxReportViewColumnsDlg::IDC_RESET_VISIBLE},
    {CNvxReportViewColumnsDlg::ButtonResetWidths, CNvxReportViewColumnsDlg::IDC_RESET_WIDTHS},
    {CNvxReportViewColumnsDlg::ButtonResetAll, CNvxReportViewColumnsDlg::IDC_RESET_ALL},
    {CNvxReportViewColumnsDlg::ButtonHide, CNvxReportViewColumnsDlg::IDC_HIDE},
    {CNvxReportViewColumnsDlg::ButtonShow, CNvxReportViewColumnsDlg::IDC_SHOW},
    {CNvxReportViewColumnsDlg::ButtonMoveDown, CNvxReportViewColumnsDlg::IDC_MOVE_DOWN},
    {CNvxReportViewColumnsDlg::ButtonMoveUp, CNvxReportViewColumnsDlg::IDC_MOVE_UP},
};

// Matches one exact bit. A combination such as ButtonHide | ButtonShow finds no entry and gives 0,
// which GetButtonWindow treats as no button.
UINT buttonId(long bit) {
  for (const ButtonOfBit& button : kButtons)
    if (button.bit == bit) return button.id;
  return 0;
}

}  // namespace

// The rows.

const CRuntimeClass CNvxReportViewColumnsDlgReport::CItem::classCItem = {
    "CItem", static_cast<int>(sizeof(CNvxReportViewColumnsDlgReport::CItem)), nullptr,
    RUNTIME_CLASS(CNvxReportViewItem)};
const CRuntimeClass* CNvxReportViewColumnsDlgReport::CItem::GetRuntimeClass() const { return &classCItem; }

// bVisible goes to the base item as well as to m_bVisible. From then on the two are kept in step
// by copying IsChecked back after each check change.
CNvxReportViewColumnsDlgReport::CItem::CItem(CNvxReportView* report, UINT nRealCol, BOOL bVisible, BOOL bVisibleDefault,
                                             const CString& label, UINT nOrder, int nWidth, int nWidthDefault,
                                             BOOL bHideViewAllowed)
    : CNvxReportViewItem(report, FALSE, bVisible, FALSE, FALSE),
      m_nRealCol(nRealCol),
      m_bVisible(bVisible),
      m_bVisibleDefault(bVisibleDefault),
      m_strLabel(label),
      m_nOrder(nOrder),
      m_nWidth(nWidth),
      m_nWidthDefault(nWidthDefault),
      m_bHideViewAllowed(bHideViewAllowed) {}

// The texts are built from the fields on each request, so changing m_nOrder or m_nWidth needs only
// a refresh or a sort to show up.
BOOL CNvxReportViewColumnsDlgReport::CItem::OnGetItemText(UINT, UINT nRealCol, CString& text) {
  switch (nRealCol) {
    case 0: text = std::to_string(m_nOrder); return TRUE;
    case 1: text = m_strLabel; return TRUE;
    case 2: text = std::to_string(m_nWidth); return TRUE;
    default: text.clear(); return TRUE;
  }
}

// Ignores the column asked for and compares the order numbers as integers, so 10 sorts after 9. A
// row of another type compares as equal.
int CNvxReportViewColumnsDlgReport::CItem::OnCompareItem(const CNvxReportViewItem* other, UINT) const {
  const auto* row = dynamic_cast<const CItem*>(other);
  return row ? NvxCompare(m_nOrder, row->m_nOrder) : 0;
}

// The column list.

IMPLEMENT_DYNAMIC(CNvxReportViewColumnsDlgReport, CNvxReportViewEdit)

CNvxReportViewColumnsDlgReport::CNvxReportViewColumnsDlgReport(CNvxReportViewColumnsDlg* dialog, CNvxReportView* report)
    : CNvxReportViewEdit(RUNTIME_CLASS(CNvxListViewListCtrl), RUNTIME_CLASS(CNvxHeaderCtrlSort)),
      m_pDialog(dialog),
      m_pReportView(report) {
  // The menu has to be registered before InsertColumns builds the columns from kMenuColumns.
  registerColumnMenu();
  ShowCheckboxes(TRUE);
  ColSizingAllowed(FALSE);
  // The row sequence is itself the user's choice of column order, so sorting by the user is off;
  // SortByOrder is the way rows get rearranged.
  SortAllowed(FALSE);
  SetDeleteAllowed(FALSE);
  ScrollWithoutSelchange(FALSE);
  // These settings concern the chooser's own columns, not those of the view being customized,
  // whose layout is stored in UpdateReportViewToCustomize.
  SerializeColWidthAndHidden(FALSE);
  SerializeColOrder(FALSE);
  SerializeSortState(FALSE);
  AutoRestore(0);
  // The dialog's buttons depend on OnSelectItemsEnd and OnCheckRealItem being called, so neither
  // kind of notification may be suppressed.
  SetSuppressSelectionNotifications(FALSE);
  SetSuppressCheckNotifications(FALSE);
  SetRealColEditType(kWidthColumn, eEditTypeEdit);
}

void CNvxReportViewColumnsDlgReport::OnInitialUpdate() {
  CNvxReportView::OnInitialUpdate();
  InsertColumns();
  InsertItems();
  // Starting with the first row selected gives the buttons something to act on; an empty list has
  // no row 0 to focus.
  if (GetScreenItemCount() > 0) {
    FocusItem(0, TRUE);
    SetItemSelection(0U, TRUE);
  }
}

void CNvxReportViewColumnsDlgReport::InsertColumns() {
  CRect client;
  m_pListCtrl->GetClientRect(&client);
  // A list control that has no size yet would give zero widths, so the view's own size stands in.
  if (client.Width() <= 0) client = CRect(0, 0, width(), height());
  // Room for a vertical scroll bar is taken off first, so that its appearance does not force a
  // horizontal one.
  const int w = client.Width() - QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const std::vector<UINT> alignments{kAlignRight, kAlignLeft, kAlignRight};
  // The last column takes what integer division leaves over: with w = 203 the widths are 40, 121
  // and 42, which add up to 203. The max keeps a negative w from wrapping to a huge UINT.
  const std::vector<UINT> widths{static_cast<UINT>(std::max(0, w * 2 / 10)), static_cast<UINT>(std::max(0, w * 6 / 10)),
                                 static_cast<UINT>(std::max(0, w - w * 2 / 10 - w * 6 / 10))};
  AddRealColsFromMenu(NvxGetNvxResourceHandle(), kMenuColumns, &alignments, &widths, nullptr);
}

void CNvxReportViewColumnsDlgReport::InsertItems() {
  if (!m_pReportView) return;
  // The header's present order and widths, as the user sees them.
  m_pReportView->HoldAllColInfos();
  const UINT shown = static_cast<UINT>(m_pReportView->ScreenCols().size());
  // Hidden columns are numbered after the shown ones. With three columns shown, those have orders
  // 1 to 3 and the hidden ones get 4, 5 and so on in real column order.
  UINT nextHidden = shown + 1;
  for (UINT r = 0; r < m_pReportView->GetRealColumns(); ++r) {
    const CNvxReportViewCol* col = m_pReportView->GetRealCol(r);
    // Skipped columns get no row, so row index and real column can drift apart: if real column 1
    // is deleted, row 1 stands for real column 2. Use m_nRealCol to address the view.
    if (col->IsDeleted()) continue;
    // The first real column can never be hidden: one column always stays shown.
    const BOOL hideAllowed = r != 0 && !m_pReportView->GetExcludeRealColFromViewHide(r);
    // GetOrder counts from 0 and the list from 1. A column that is hidden and may not be toggled
    // gets no row at all.
    UINT order = 0;
    if (col->IsVisible())
      order = static_cast<UINT>(col->GetOrder()) + 1;
    else if (hideAllowed)
      order = nextHidden++;
    else
      continue;
    AddRealItem(new CItem(this, r, col->IsVisible(), !col->GetHiddenDefault(), col->GetLabel(), order, col->GetWidth(),
                          col->GetWidthDefault(), hideAllowed));
  }
  DisplayRealItems(TRUE);
  SortByOrder();
}

// Must follow each change of m_nOrder, because the screen sequence of the rows is what
// UpdateReportViewToCustomize reads as the column order.
void CNvxReportViewColumnsDlgReport::SortByOrder() {
  CNvxReportView::SortList(std::vector<SORT_STATE_REALCOL>{{0, TRUE}});
}

BOOL CNvxReportViewColumnsDlgReport::GetHideViewAllowed(UINT row) const {
  const CItem* item = Row(row);
  return item && item->m_bHideViewAllowed;
}

BOOL CNvxReportViewColumnsDlgReport::GetVisible(UINT row) const {
  const CItem* item = Row(row);
  return item && item->m_bVisible;
}

// Swaps the order numbers of the row and its screen neighbour, then sorts again. Moving the row at
// screen position 2 up, with orders 1, 2, 3, gives it 2 and its neighbour 3. The numbers are only
// exchanged, so no duplicates or gaps arise.
void CNvxReportViewColumnsDlgReport::MoveBy(UINT row, int step) {
  const UINT count = GetScreenItemCount();
  const UINT screen = RealItemToScreen(row);
  CItem* item = Row(row);
  if (count < 2 || !item || screen == kNone) return;
  // The first row cannot go up nor the last one down; this also keeps screen - 1 from wrapping
  // below zero.
  if ((step < 0 && screen == 0) || (step > 0 && screen + 1 >= count)) return;
  // The neighbour is found by screen position, since adjacent real indices need not be adjacent on
  // screen.
  CItem* other = Row(ScreenItemToReal(step < 0 ? screen - 1 : screen + 1));
  if (!other) return;
  std::swap(item->m_nOrder, other->m_nOrder);
  SortByOrder();
  EnsureRealItemVisible(row, kNone);
  // The selection is the same but its position is not, so the dialog has to work out the move
  // buttons again.
  if (m_pDialog) m_pDialog->OnColumnSelectionChanged();
}

void CNvxReportViewColumnsDlgReport::MoveUp(UINT row) { MoveBy(row, -1); }

void CNvxReportViewColumnsDlgReport::MoveDown(UINT row) { MoveBy(row, +1); }

// Goes through the check boxes instead of setting m_bVisible directly, so that OnCheckRealItem
// updates the row and the dialog.
void CNvxReportViewColumnsDlgReport::Show(const std::vector<UINT>& rows) {
  for (UINT row : rows) CheckRealItem(row, TRUE, TRUE);
}

void CNvxReportViewColumnsDlgReport::Hide(const std::vector<UINT>& rows) {
  for (UINT row : rows) CheckRealItem(row, FALSE, TRUE);
}

void CNvxReportViewColumnsDlgReport::ResetWidthsToDefaultValues() {
  for (UINT row = 0; row < GetRealItemCount(); ++row)
    if (CItem* item = Row(row)) item->m_nWidth = item->m_nWidthDefault;
  RefreshAllItems(TRUE);
}

void CNvxReportViewColumnsDlgReport::ResetVisibleToDefaultValues() {
  for (UINT row = 0; row < GetRealItemCount(); ++row) {
    CItem* item = Row(row);
    // The negations reduce both BOOLs to 0 or 1 before comparing, so two different nonzero values
    // still count as equal. Rows already at their default are skipped.
    if (!item || !item->m_bVisible == !item->m_bVisibleDefault) continue;
    CheckRealItem(row, item->m_bVisibleDefault, TRUE);
    // A refused change (the first column) keeps the row as its check box shows it.
    item->m_bVisible = item->IsChecked();
  }
  RefreshAllItems(TRUE);
}

void CNvxReportViewColumnsDlgReport::ResetOrderToDefaultValues() {
  // The default order is the order in which InsertItems added the rows, which follows the real
  // columns: row 0 gets 1, row 1 gets 2.
  for (UINT row = 0; row < GetRealItemCount(); ++row)
    if (CItem* item = Row(row)) item->m_nOrder = row + 1;
  SortByOrder();
  RefreshAllItems(TRUE);
}

// Does the work of the three single resets in one pass, with one sort and one refresh at the end.
void CNvxReportViewColumnsDlgReport::ResetAllToDefaultValues() {
  for (UINT row = 0; row < GetRealItemCount(); ++row) {
    CItem* item = Row(row);
    if (!item) continue;
    item->m_nWidth = item->m_nWidthDefault;
    if (!item->m_bVisible != !item->m_bVisibleDefault) {
      CheckRealItem(row, item->m_bVisibleDefault, TRUE);
      item->m_bVisible = item->IsChecked();
    }
    item->m_nOrder = row + 1;
  }
  SortByOrder();
  RefreshAllItems(TRUE);
}

CNvxInputControl* CNvxReportViewColumnsDlgReport::OnGetControl(eEditType& type, UINT, UINT nRealCol, CObject*& pObject,
                                                               DWORD&) {
  // Only the width column can be edited; a null control means no editing for the others.
  if (nRealCol != kWidthColumn) return nullptr;
  type = eEditTypeEdit;
  return GetEdit(CNvxEditSwitched::eSwitchUint, pObject);
}

void CNvxReportViewColumnsDlgReport::OnInitializeEdit(CNvxEditSwitched* pEdit, UINT nRealItem, UINT nRealCol) {
  const CItem* item = Row(nRealItem);
  if (!pEdit || !item || nRealCol != kWidthColumn) return;
  CNvxEditInteger& edit = pEdit->GetEditInteger();
  // The range is set before the value, so the edit field starts with the limits that StoreWidth
  // checks again on saving.
  edit.SetRange(kWidthMin, kWidthMax);
  edit.SetLong(item->m_nWidth);
}

void CNvxReportViewColumnsDlgReport::OnControlSaveValue(UINT nRealItem, UINT nRealCol, CNvxInputControl*, CObject* pObject) {
  auto* edit = dynamic_cast<CNvxEditSwitched*>(pObject);
  if (!edit || nRealCol != kWidthColumn) return;
  StoreWidth(nRealItem, static_cast<int>(edit->GetEditInteger().GetLong()));
}

// The one place where an edited width enters a row. Values outside kWidthMin to kWidthMax are
// rejected, not clamped, and the old width stays.
BOOL CNvxReportViewColumnsDlgReport::StoreWidth(UINT row, int width) {
  CItem* item = Row(row);
  if (!item || width < kWidthMin || width > kWidthMax) return FALSE;
  item->m_nWidth = width;
  RefreshRealItem(row, TRUE);
  return TRUE;
}

UINT CNvxReportViewColumnsDlgReport::CheckSelectedItems(BOOL bCheck, BOOL bNotify) {
  std::vector<UINT> rows;
  GetSelectedRealItems(rows);
  const UINT changed = CheckRealItems(rows, bCheck, bNotify);
  // Despite the UINT return type the result is a yes or no, not a count; kNone from CheckRealItems
  // counts as no change.
  return changed != kNone && changed > 0 ? TRUE : FALSE;
}

void CNvxReportViewColumnsDlgReport::OnSelectItemsEnd(UINT selected, UINT deselected) {
  CNvxReportView::OnSelectItemsEnd(selected, deselected);
  if (m_pDialog) m_pDialog->OnColumnSelectionChanged();
}

void CNvxReportViewColumnsDlgReport::OnCheckRealItemInternal(UINT nRealItem, UINT nScreenItem, BOOL bCheck,
                                                             CNvxReportViewItem* pItem, BOOL bNotify) {
  // Returning without calling the base is what refuses the change. It applies to checking as well
  // as unchecking, and the beep tells the user.
  if (!GetHideViewAllowed(nRealItem)) {
    NvxMessageBeep(0);
    return;
  }
  CNvxReportView::OnCheckRealItemInternal(nRealItem, nScreenItem, bCheck, pItem, bNotify);
}

void CNvxReportViewColumnsDlgReport::OnCheckRealItem(UINT nRealItem, UINT nScreenItem, BOOL bCheck) {
  CNvxReportView::OnCheckRealItem(nRealItem, nScreenItem, bCheck);
  // The base runs first, so IsChecked is read after the change and not before it.
  if (CItem* item = Row(nRealItem)) item->m_bVisible = item->IsChecked();
  if (m_pDialog) m_pDialog->OnColumnVisibleChanged();
}

// Works in two passes: visibility and widths first, then positions from left to right. The second
// pass needs the first, because a column must be shown before it has a screen index to move.
void CNvxReportViewColumnsDlgReport::UpdateReportViewToCustomize() {
  CNvxReportView* view = m_pReportView;
  if (!view) return;
  CNvxWaitCursor wait;
  const BOOL wasDrawing = view->StopWindowUpdate();
  for (UINT row = 0; row < GetRealItemCount(); ++row) {
    const CItem* item = Row(row);
    CNvxReportViewCol* col = item ? view->GetRealCol(item->m_nRealCol) : nullptr;
    if (!col) continue;
    if (!item->m_bVisible != !col->IsVisible()) view->HideRealCol(item->m_nRealCol, !item->m_bVisible, TRUE);
    if (item->m_nWidth != col->GetWidth()) col->SetWidth(item->m_nWidth);
  }
  CNvxListViewListCtrl& list = view->GetListCtrl();
  // k is the position the next shown column should have. If the header reads A, B, C and the list
  // C, A, B, then C moves from 2 to 0, after which A and B are already at 1 and 2 and stay put.
  int k = 0;
  for (UINT real : ScreenItems()) {
    const CItem* item = Row(real);
    if (!item || !item->m_bVisible) continue;
    // Looked up anew for each row, as are the order and width below, because an earlier move may
    // have shifted this column. A column without a screen index does not advance k, so no gap is
    // left.
    const UINT screen = view->RealColToScreen(item->m_nRealCol, FALSE);
    if (screen == kNone) continue;  // the view refused to show it
    const int order = list.GetColumnOrder(static_cast<int>(screen));
    const int listWidth = list.GetColumnWidth(static_cast<int>(screen));
    if (order != k) {
      view->MoveColumn(screen, static_cast<UINT>(k));
      // After a move the width is set again without comparing, since listWidth was read before the
      // move.
      view->SetRealColWidth(item->m_nRealCol, item->m_nWidth);
    } else if (listWidth != item->m_nWidth) {
      view->SetRealColWidth(item->m_nRealCol, item->m_nWidth);
    }
    ++k;
  }
  // The column objects must take over the header's new state before anything is stored. Each part
  // is then stored only if the view has that kind of serialization switched on.
  view->HoldAllColInfos();
  if (view->SerializeColWidthAndHidden()) view->StoreColWidthAndHidden();
  if (view->SerializeColOrder()) view->StoreColOrder();
  if (view->SerializeSortState()) view->StoreSortState();
  // Drawing resumes only if StopWindowUpdate reported that it had been on, so a caller that had
  // already stopped it keeps it stopped.
  if (wasDrawing) view->ContinueWindowUpdate(TRUE);
}

// The dialog.

IMPLEMENT_DYNAMIC(CNvxReportViewColumnsDlg, CNvxDialog)

CNvxReportViewColumnsDlg::CNvxReportViewColumnsDlg(CWnd* pParent, CNvxReportView* report,
                                                   CNvxReportView::eColumnsDlgStyle style)
    : CNvxDialog(IDD, pParent ? pParent->widget() : nullptr), m_pReportView(report), m_eStyle(style) {}

CNvxReportViewColumnsDlg::~CNvxReportViewColumnsDlg() {
  // The wrappers only borrow the handles of the dialog's buttons, so these are cleared before the
  // members are destroyed.
  for (CWnd& button : m_buttons) button.m_hWnd = nullptr;
  m_pList = nullptr;
  m_pReportView = nullptr;
}

int CNvxReportViewColumnsDlg::DoModal() { return CNvxDialog::DoModal(NvxGetNvxResourceHandle()); }

QWidget* CNvxReportViewColumnsDlg::ButtonWidget(UINT id) const {
  return platform::ui::widgetFromHandle(platform::ui::GetDlgItem(GetSafeHwnd(), static_cast<int>(id)));
}

// Looks the handle up on every call and keeps it in the matching m_buttons element. The returned
// pointer belongs to the dialog and must not be deleted; it is null for an unknown bit or a
// missing control.
CWnd* CNvxReportViewColumnsDlg::GetButtonWindow(const eButton& button) {
  const UINT id = buttonId(button);
  if (id == 0) return nullptr;
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    if (kButtons[i].id != id) continue;
    m_buttons[i].m_hWnd = platform::ui::GetDlgItem(GetSafeHwnd(), static_cast<int>(id));
    return m_buttons[i].m_hWnd ? &m_buttons[i] : nullptr;
  }
  return nullptr;
}

// mask may combine several button bits; controls that the dialog does not have are passed over.
void CNvxReportViewColumnsDlg::ShowButtons(long mask, BOOL show) {
  for (const ButtonOfBit& button : kButtons)
    if (mask & button.bit)
      if (QWidget* window = ButtonWidget(button.id)) window->setVisible(show != FALSE);
}

void CNvxReportViewColumnsDlg::SetButtonText(const eButton& button, const CString& text) {
  CWnd* window = GetButtonWindow(button);
  // The text arrives as GBK bytes and has to be converted for Qt. A missing window or one that is
  // not a button is left alone.
  if (auto* push = qobject_cast<QAbstractButton*>(window ? window->widget() : nullptr))
    push->setText(platform::text::fromGbk(text));
}

void CNvxReportViewColumnsDlg::OnColumnSelectionChanged() { EnableDisable(); }

void CNvxReportViewColumnsDlg::OnColumnVisibleChanged() { EnableDisable(); }

// Derives all four button states from the current selection, so it can be called after any change
// without knowing what changed.
void CNvxReportViewColumnsDlg::EnableDisable() {
  if (!m_pList) return;
  std::vector<UINT> rows;
  m_pList->GetSelectedRealItems(rows);
  const UINT count = m_pList->GetScreenItemCount();
  BOOL up = FALSE, down = FALSE, show = FALSE, hide = FALSE;
  // Moving needs exactly one selected row. With five rows, the one at position 4 cannot go down
  // because 4 + 1 is not below 5.
  if (rows.size() == 1) {
    const UINT screen = m_pList->RealItemToScreen(rows.front());
    up = screen != kNone && screen > 0;
    down = screen != kNone && screen + 1 < count;
  }
  // A mixed selection enables both Show and Hide. Rows whose visibility is fixed enable neither.
  for (UINT row : rows) {
    if (!m_pList->GetHideViewAllowed(row)) continue;
    if (m_pList->GetVisible(row))
      hide = TRUE;
    else
      show = TRUE;
  }
  const auto enable = [this](UINT id, BOOL on) {
    if (QWidget* window = ButtonWidget(id)) window->setEnabled(on != FALSE);
  };
  enable(IDC_MOVE_UP, up);
  enable(IDC_MOVE_DOWN, down);
  enable(IDC_SHOW, show);
  enable(IDC_HIDE, hide);
}

bool CNvxReportViewColumnsDlg::OnInitDialog() {
  CNvxDialog::OnInitDialog();
  // The member is set before Create, so a callback from the list during its creation already has
  // m_pList to work with.
  m_pList = new CNvxReportViewColumnsDlgReport(this, m_pReportView);
  // The list's window first; then it takes the placeholder's place (and ends with the dialog).
  if (!m_pList->Create(nullptr, WS_CHILD, RECT{0, 0, 0, 0}, this, IDC_LIST_COLUMNS) ||
      !m_pList->ExchangeDlgItem(this, IDC_LIST_COLUMNS, TRUE, kShow, CNvxPtrSmart<CNvxDocument>())) {
    // If either step fails, the dialog stays open without a list; the null pointer is what the
    // button handlers and EnableDisable test for.
    delete m_pList;
    m_pList = nullptr;
  }
  if (m_pList) m_pList->setFocus();
  EnableDisable();
  // In this style the three single resets disappear, and the remaining button gets the plain reset
  // text because there is nothing left to tell it apart from.
  if (m_eStyle == CNvxReportView::ColumnsDlgStyleResetAllOnly) {
    ShowButtons(ButtonResetWidths | ButtonResetVisible | ButtonResetOrder, FALSE);
    CString text;
    NvxLoadString(NvxGetNvxResourceHandle(), IDS_RESET, text);
    SetButtonText(ButtonResetAll, text);
  }
  // By the MFC convention, false says that the focus has already been set, here to the list.
  return false;
}

void CNvxReportViewColumnsDlg::OnOK() {
  // The base OnOK may end the dialog and the list with it. The QPointer then turns null and the
  // update is skipped instead of using a dangling pointer.
  QPointer<CNvxReportViewColumnsDlgReport> list = m_pList;
  CNvxDialog::OnOK();
  if (list) list->UpdateReportViewToCustomize();
}

BOOL CNvxReportViewColumnsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Only the control id in the low word is looked at; ids not listed here go on to the base
  // dialog.
  switch (LOWORD(wParam)) {
    case IDC_MOVE_UP: OnMoveUpClicked(); return TRUE;
    case IDC_MOVE_DOWN: OnMoveDownClicked(); return TRUE;
    case IDC_SHOW: OnShowClicked(); return TRUE;
    case IDC_HIDE: OnHideClicked(); return TRUE;
    case IDC_RESET_ALL: OnResetAllClicked(); return TRUE;
    case IDC_RESET_WIDTHS: OnResetWidthsClicked(); return TRUE;
    case IDC_RESET_VISIBLE: OnResetVisibleClicked(); return TRUE;
    case IDC_RESET_ORDER: OnResetOrderClicked(); return TRUE;
    default: return CNvxDialog::OnCommand(wParam, lParam);
  }
}

void CNvxReportViewColumnsDlg::OnMoveUpClicked() {
  std::vector<UINT> rows;
  // Repeats the single-row condition of EnableDisable, so the handler does not depend on the
  // button's state.
  if (m_pList && m_pList->GetSelectedRealItems(rows) && rows.size() == 1) m_pList->MoveUp(rows.front());
}

void CNvxReportViewColumnsDlg::OnMoveDownClicked() {
  std::vector<UINT> rows;
  if (m_pList && m_pList->GetSelectedRealItems(rows) && rows.size() == 1) m_pList->MoveDown(rows.front());
}

void CNvxReportViewColumnsDlg::OnShowClicked() {
  std::vector<UINT> rows;
  if (m_pList && m_pList->GetSelectedRealItems(rows)) m_pList->Show(rows);
}

void CNvxReportViewColumnsDlg::OnHideClicked() {
  std::vector<UINT> rows;
  // The selection is passed on unfiltered; rows that may not be hidden are turned down one by one
  // in OnCheckRealItemInternal.
  if (m_pList && m_pList->GetSelectedRealItems(rows)) m_pList->Hide(rows);
}

void CNvxReportViewColumnsDlg::OnResetAllClicked() {
  // Changes only the rows in the list; the report view keeps its layout until OnOK.
  if (m_pList) m_pList->ResetAllToDefaultValues();
}

void CNvxReportViewColumnsDlg::OnResetWidthsClicked() {
  if (m_pList) m_pList->ResetWidthsToDefaultValues();
}

void CNvxReportViewColumnsDlg::OnResetVisibleClicked() {
  if (m_pList) m_pList->ResetVisibleToDefaultValues();
}

void CNvxReportViewColumnsDlg::OnResetOrderClicked() {
  if (m_pList) m_pList->ResetOrderToDefaultValues();
}
