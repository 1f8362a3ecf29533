/*
 * Runs a list box whose items can carry a check box, with the check state in a heap object stored
 * as the item's data. Mouse presses come in through a Qt event filter, keys and reflected
 * owner-draw messages through WindowProc; a click on a box or the space key ends in Toggle, which
 * stores the state and repaints. Item data is read and written through DefWindowProc, past this
 * class's own message handling. Check boxes and toolbar must be chosen before the window exists;
 * AfterWindowBound then hooks the window, and CleanupMemory and ReleaseWindowParts undo the work
 * when it goes.
 */
#include "Nvx/Dll/controls/NvxListBoxEdit.h"

#include "Nvx/Dll/NvxCDCHelper.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/controls/NvxListBoxEditLayout.h"
#include "Nvx/Dll/controls/NvxListBoxEditToolbar.h"
#include "platform/ui/Font.h"
#include "platform/ui/ItemControls.h"
#include "platform/ui/Window.h"
#include "platform/ui/winapi/InputState.h"

#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// NewData makes the item objects through a runtime class, and this one is the default, so it must
// be dynamically creatable.
IMPLEMENT_DYNCREATE(CNvxListBoxEditData, CObject)
IMPLEMENT_DYNCREATE(CNvxListBoxEdit, CListBox)

namespace {

namespace ui = platform::ui;

// List-box requests the framework's list box does not know.
constexpr DWORD kLbsMultipleSel = 0x0008;
constexpr DWORD kLbsExtendedSel = 0x0800;

// A null list or a row out of range counts as not selected, because QListWidget::item returns null
// for it.
bool isSelected(QListWidget* list, int item) {
  QListWidgetItem* entry = list ? list->item(item) : nullptr;
  return entry && entry->isSelected();
}

void setSelected(QListWidget* list, int item, bool selected) {
  if (QListWidgetItem* entry = list ? list->item(item) : nullptr) entry->setSelected(selected);
}

COLORREF disabledGrey() { return RGB(128, 128, 128); }

}  // namespace

// The viewport's mouse presses and double clicks, and the list's moves and sizes.
class CNvxListBoxEdit::EventFilter : public QObject {
 public:
  explicit EventFilter(CNvxListBoxEdit* owner) : m_owner(owner) {}

  // Returning true swallows the press, so Qt neither selects nor moves the current row; false lets
  // the list handle it as usual. Only the left button is looked at.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* list = qobject_cast<QListWidget*>(m_owner->widget());
    if (!list) return false;
    if (watched == list->viewport()) {
      if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      const QPoint at = mouse->position().toPoint();
      const CPoint point(at.x(), at.y());
      return event->type() == QEvent::MouseButtonPress ? m_owner->OnLButtonDown(point) != FALSE
                                                       : m_owner->OnLButtonDblClk(point) != FALSE;
    }
    // Moves and sizes are only observed: the toolbar is placed again and the event still goes on
    // to the list.
    if (watched == list && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) m_owner->PlaceToolbar();
    return false;
  }

 private:
  CNvxListBoxEdit* m_owner;
};

// A null dataClass means the base data class. The editors are set to inline mode here, before any
// of them has a window.
CNvxListBoxEdit::CNvxListBoxEdit(const CRuntimeClass* dataClass)
    : m_pDataClass(dataClass ? dataClass : RUNTIME_CLASS(CNvxListBoxEditData)),
      m_pControlContainer(new CControlContainer(this)) {
  // The strip holds three images side by side, so one box is a third of its width.
  m_nCheckWidth = CheckStrip().width() / 3;
  m_nCheckHeight = CheckStrip().height();
  // The destructor deletes the container, so its automatic deletion is turned off to avoid a
  // second delete.
  m_pControlContainer->AutoDelete(FALSE);
  m_listBoxEditor.IsInline(TRUE);
  m_textEditor.IsInline(TRUE);
  m_dateTimeEditor.IsInline(TRUE);
  m_timeSpanEditor.IsInline(TRUE);
}

// CleanupMemory needs the window to walk the items, so it runs before the parts are released. If
// WM_DESTROY has already been handled, both calls find nothing left to do.
CNvxListBoxEdit::~CNvxListBoxEdit() {
  m_pCurrentControl = nullptr;
  m_pCurrentObject = nullptr;
  CleanupMemory();
  ReleaseWindowParts();
  delete m_pControlContainer.data();
}

// Can run more than once (unsubclassing, WM_DESTROY, destructor): each part is tested first or
// cleared afterwards. With m_pEventFilter back at null, AfterWindowBound can make a new filter for
// the next window.
void CNvxListBoxEdit::ReleaseWindowParts() {
  m_pToolbar.reset();
  if (m_pControlContainer) {
    if (m_pControlContainer->IsDialogWindow()) m_pControlContainer->DestroyDialogWindow();
    // The popup outlives the list box's window: it is ours, not Qt's.
    m_pControlContainer->setParent(nullptr);
  }
  if (QWidget* list = widget(); list && m_pEventFilter) {
    list->removeEventFilter(m_pEventFilter);
    if (auto* view = qobject_cast<QListWidget*>(list)) view->viewport()->removeEventFilter(m_pEventFilter);
  }
  delete m_pEventFilter;
  m_pEventFilter = nullptr;
}

// Painted once on first use and shared by all instances. The image index equals the check value: 0
// an empty frame, 1 a black tick, 2 a grey tick on grey. PreDrawItem cuts out the image at state
// times the box width, so the order must stay.
const QImage& CNvxListBoxEdit::CheckStrip() {
  static const QImage strip = [] {
    QImage image(3 * kCheckImageSize, kCheckImageSize, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int state = 0; state < 3; ++state) {
      const int left = state * kCheckImageSize;
      if (state == 2) painter.fillRect(left + 1, 1, kCheckImageSize - 2, kCheckImageSize - 2, QColor(192, 192, 192));
      painter.setPen(QColor(128, 128, 128));
      painter.drawRect(left, 0, kCheckImageSize - 1, kCheckImageSize - 1);
      if (state == 0) continue;
      painter.setPen(QPen(state == 1 ? QColor(0, 0, 0) : QColor(128, 128, 128), 2));
      painter.drawPolyline(QPolygon({QPoint(left + 2, 5), QPoint(left + 4, 8), QPoint(left + 8, 2)}));
    }
    return image;
  }();
  return strip;
}

BOOL CNvxListBoxEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The boxes are painted in answer to draw requests, which only an owner-drawn list gets. A
  // caller's choice of variable heights is kept, since the two owner-draw styles exclude each
  // other.
  if (m_bShowCheckboxes && !(style & LBS_OWNERDRAWVARIABLE)) style |= LBS_OWNERDRAWFIXED;
  if (!CListBox::Create(style, rect, parent, id)) return FALSE;
  // The framework's list box selects one item; these list boxes may select several.
  if (auto* list = qobject_cast<QListWidget*>(widget())) {
    // When both bits are set, multiple selection wins over extended selection.
    if (style & kLbsMultipleSel) list->setSelectionMode(QAbstractItemView::MultiSelection);
    else if (style & kLbsExtendedSel) list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  }
  AfterWindowBound();
  return TRUE;
}

// Unlike Create, this path leaves the owner-draw style and the selection mode as the control was
// made.
BOOL CNvxListBoxEdit::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!CWnd::SubclassDlgItem(id, parent)) return FALSE;
  AfterWindowBound();
  return TRUE;
}

BOOL CNvxListBoxEdit::SubclassWindow(HWND hwnd) {
  // The widget type is tested before binding, so a handle that is no QListWidget is refused
  // without being attached.
  if (!qobject_cast<QListWidget*>(ui::widgetFromHandle(hwnd)) || !CWnd::SubclassWindow(hwnd)) return FALSE;
  AfterWindowBound();
  return TRUE;
}

HWND CNvxListBoxEdit::UnsubclassWindow() {
  // The parts go first, while widget() still gives the list from which the event filter has to be
  // removed.
  ReleaseWindowParts();
  return CWnd::UnsubclassWindow();
}

// Common last step of Create and both subclassing calls. The filter is made once and put on both
// the list (moves, sizes) and its viewport (mouse). Item heights are set before InitializeListBox
// runs.
void CNvxListBoxEdit::AfterWindowBound() {
  auto* list = qobject_cast<QListWidget*>(widget());
  if (!list) return;
  if (!m_pEventFilter) m_pEventFilter = new EventFilter(this);
  list->installEventFilter(m_pEventFilter);
  list->viewport()->installEventFilter(m_pEventFilter);
  UpdateItemHeight();
  InitializeListBox();
}

// Ignored once the window exists, because Create derives the owner-draw style from this flag.
void CNvxListBoxEdit::ShowCheckboxes(BOOL show) {
  if (!GetSafeHwnd()) m_bShowCheckboxes = show;
}

// Has an effect only after ShowCheckboxes(TRUE), so call the two in that order.
void CNvxListBoxEdit::SetCheckStyle(UINT style) {
  if (m_bShowCheckboxes) m_nCheckStyle = style;
}

void CNvxListBoxEdit::ShowToolbar(BOOL show, UINT setting) {
  if (GetSafeHwnd()) return;
  m_bShowToolbar = show;
  m_nToolbarSetting = setting;
}

// Null for a bad index and for an item without an object. The item data of this list must be 0 or
// a pointer to a CNvxListBoxEditData: callers dereference the result, and DeleteString and
// CleanupMemory delete it.
CNvxListBoxEditData* CNvxListBoxEdit::DataAt(int item) {
  const LRESULT data = DefWindowProc(LB_GETITEMDATA, static_cast<WPARAM>(item), 0);
  if (data == LB_ERR || data == 0) return nullptr;
  return reinterpret_cast<CNvxListBoxEditData*>(data);
}

// Never returns null: if the runtime class makes nothing, or an object of an unrelated type, a
// plain CNvxListBoxEditData takes its place. The caller owns the object until it is stored as item
// data.
CNvxListBoxEditData* CNvxListBoxEdit::NewData() const {
  CObject* object = m_pDataClass->CreateObject();
  auto* data = dynamic_cast<CNvxListBoxEditData*>(object);
  if (!data) {
    delete object;
    data = new CNvxListBoxEditData;
  }
  return data;
}

// An item without a data object reads as unchecked; objects are made only when a state is first
// stored.
int CNvxListBoxEdit::GetCheck(int item) {
  if (!m_bShowCheckboxes || !GetSafeHwnd()) return 0;
  const CNvxListBoxEditData* data = DataAt(item);
  return data ? data->m_nCheck : 0;
}

BOOL CNvxListBoxEdit::IsCheckboxEnabled(int item) {
  // Enabled is the answer without check boxes, so painting does not grey the items.
  if (!m_bShowCheckboxes || !GetSafeHwnd()) return TRUE;
  const CNvxListBoxEditData* data = DataAt(item);
  return data ? data->m_bCheckEnabled : TRUE;
}

void CNvxListBoxEdit::SetCheck(int item, int check) {
  if (!m_bShowCheckboxes || !GetSafeHwnd()) return;
  // The third state, 2, is refused for the two styles that know only checked and unchecked.
  if (check == 2 && (m_nCheckStyle == kNvxCheckStyleManual || m_nCheckStyle == kNvxCheckStyleAuto)) return;
  const LRESULT raw = DefWindowProc(LB_GETITEMDATA, static_cast<WPARAM>(item), 0);
  // Tested before NewData, so that a bad index does not create an object no item would own.
  if (raw == LB_ERR) return;
  CNvxListBoxEditData* data = raw ? reinterpret_cast<CNvxListBoxEditData*>(raw) : NewData();
  data->m_nCheck = check;
  DefWindowProc(LB_SETITEMDATA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(data));
  InvalidateCheck(item);
}

void CNvxListBoxEdit::EnableCheckbox(int item, BOOL enable) {
  if (!m_bShowCheckboxes || !GetSafeHwnd()) return;
  const LRESULT raw = DefWindowProc(LB_GETITEMDATA, static_cast<WPARAM>(item), 0);
  if (raw == LB_ERR) return;
  CNvxListBoxEditData* data = raw ? reinterpret_cast<CNvxListBoxEditData*>(raw) : NewData();
  data->m_bCheckEnabled = enable;
  DefWindowProc(LB_SETITEMDATA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(data));
  // The whole row is repainted, not just the box, because DrawItem greys the text of a disabled
  // item too.
  InvalidateItem(item);
}

// Gives every selected item the same value instead of toggling each; items with a disabled box
// keep theirs.
void CNvxListBoxEdit::SetSelectionCheck(int check) {
  auto* list = qobject_cast<QListWidget*>(widget());
  if (!list) return;
  for (QListWidgetItem* entry : list->selectedItems()) {
    const int item = list->row(entry);
    if (!IsCheckboxEnabled(item)) continue;
    SetCheck(item, check);
    InvalidateItem(item);
  }
}

void CNvxListBoxEdit::InvalidateCheck(int item) {
  auto* list = qobject_cast<QListWidget*>(widget());
  QListWidgetItem* entry = list ? list->item(item) : nullptr;
  if (!entry) return;
  QRect r = list->visualItemRect(entry);
  // The box plus one pixel on either side, the same strip that PreDrawItem fills.
  r.setWidth(m_nCheckWidth + 2);
  list->viewport()->update(r);
}

void CNvxListBoxEdit::InvalidateItem(int item) {
  auto* list = qobject_cast<QListWidget*>(widget());
  if (QListWidgetItem* entry = list ? list->item(item) : nullptr) list->viewport()->update(list->visualItemRect(entry));
}

// Returns the item under the point, or -1, and tells through inCheck whether the point lies in the
// check strip at the row's left.
int CNvxListBoxEdit::CheckFromPoint(CPoint point, BOOL& inCheck) {
  inCheck = FALSE;
  const int count = GetCount();
  const int top = GetTopIndex();
  // Rows of one height are counted; other lists (multi-column, variable heights) are asked.
  if ((GetStyle() & LBS_OWNERDRAWFIXED) && !(GetStyle() & LBS_MULTICOLUMN) && count > 0) {
    const NvxListBoxEditHit hit =
        NvxListBoxEditHitFixed(point, GetItemHeight(0), count, top, m_nCheckWidth, m_bShowCheckboxes != FALSE);
    inCheck = hit.inCheck ? TRUE : FALSE;
    return hit.item;
  }
  for (int item = top; item < count; ++item) {
    CRect r;
    if (GetItemRect(item, &r) == LB_ERR) continue;
    // Right and bottom edges are excluded, so a point on the border of two rows belongs to just
    // one of them.
    if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom) continue;
    inCheck = m_bShowCheckboxes && point.x < r.left + m_nCheckWidth + 2;
    return item;
  }
  return -1;
}

// Hook for derived classes to move the box: PreDrawItem paints at the left and top of the result,
// while the image keeps its size.
CRect CNvxListBoxEdit::OnGetCheckPosition(CRect, CRect check) { return check; }

int CNvxListBoxEdit::DeleteString(UINT item) {
  // The object is freed first: after the removal this index would name the next item.
  delete DataAt(static_cast<int>(item));
  return static_cast<int>(DefWindowProc(LB_DELETESTRING, item, 0));
}

// Replaces a text by deleting the item and inserting it again at the same index with the same
// data. The delete goes to DefWindowProc, not to DeleteString, which would free the object that is
// about to be reused.
BOOL CNvxListBoxEdit::SetText(int item, const CString& text) {
  const LRESULT data = DefWindowProc(LB_GETITEMDATA, static_cast<WPARAM>(item), 0);
  const int selection = GetCurSel();
  if (DefWindowProc(LB_DELETESTRING, static_cast<WPARAM>(item), 0) == LB_ERR) return FALSE;
  const LRESULT at = InsertItem(item, text, data == LB_ERR ? 0 : data);
  if (at == LB_ERR || at == LB_ERRSPACE) return FALSE;
  // Deleting the selected item drops the selection. The old index is valid again because the item
  // is back in its place.
  if (selection != LB_ERR) SetCurSel(selection);
  return TRUE;
}

LRESULT CNvxListBoxEdit::InsertItem(int item, const CString& text, LPARAM data) {
  // An owner-drawn list without LBS_HASSTRINGS keeps no texts: its items are their data.
  const DWORD style = GetStyle();
  // Texts are kept with LBS_HASSTRINGS, or when neither owner-draw style is set.
  const bool texts = (style & LBS_HASSTRINGS) || !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE));
  const LRESULT at = DefWindowProc(LB_INSERTSTRING, static_cast<WPARAM>(item),
                                   texts ? reinterpret_cast<LPARAM>(text.c_str()) : data);
  if (at == LB_ERR || at == LB_ERRSPACE) return at;
  // With texts, the insert message carried only the string, so the data is stored separately, and
  // before MeasureAgain, which passes it to the measuring code.
  DefWindowProc(LB_SETITEMDATA, static_cast<WPARAM>(at), data);
  MeasureAgain(static_cast<int>(at));
  return at;
}

// Frees the object of each item. Setting the data to 0 lets this run again, or DataAt be called
// later, without meeting a freed pointer.
void CNvxListBoxEdit::CleanupMemory() {
  if (!GetSafeHwnd()) return;
  const int count = GetCount();
  for (int item = 0; item < count; ++item) {
    delete DataAt(item);
    DefWindowProc(LB_SETITEMDATA, static_cast<WPARAM>(item), 0);
  }
}

// Also refreshes m_nTextHeight from the widget's current font; DrawItem uses that value to centre
// the text.
int CNvxListBoxEdit::CalcMinimumItemHeight() {
  // Every list with texts, of fixed or variable heights, shows its texts whole.
  const bool withStrings = (GetStyle() & LBS_HASSTRINGS) != 0;
  if (withStrings)
    if (QWidget* list = widget()) m_nTextHeight = list->fontMetrics().height();
  return NvxListBoxEditMinimumItemHeight(m_nCheckHeight, m_nTextHeight, withStrings);
}

// Only for fixed heights with texts; lists of variable heights are measured item by item in
// MeasureAgain.
void CNvxListBoxEdit::UpdateItemHeight() {
  const DWORD style = GetStyle();
  if ((style & LBS_OWNERDRAWFIXED) && (style & LBS_HASSTRINGS))
    DefWindowProc(LB_SETITEMHEIGHT, 0, CalcMinimumItemHeight());
}

// Paints the check strip, then hands the rest of the row to DrawItem. It works on a copy, so the
// narrowed rectangle does not reach the sender's structure.
void CNvxListBoxEdit::PreDrawItem(LPDRAWITEMSTRUCT drawItem) {
  if (!m_bShowCheckboxes) return;
  DRAWITEMSTRUCT copy = *drawItem;
  const int item = static_cast<int>(copy.itemID);
  if (item >= 0 && (copy.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
    QPainter* painter = ui::painterOfDc(copy.hDC);
    const int height = GetItemHeight(item);
    const bool disabled = (GetStyle() & WS_DISABLED) || !IsCheckboxEnabled(item);
    const COLORREF back = (copy.itemState & ODS_SELECTED) && !disabled ? ui::GetSysColor(COLOR_HIGHLIGHT)
                                                                         : ui::GetSysColor(COLOR_WINDOW);
    const CRect r(copy.rcItem);
    // Centres the box vertically, one pixel in from the corner: a box 10 high in a row 20 high
    // starts at r.top + 1 + 5. In a row lower than the box the offset is 0, not negative.
    const CRect check(r.left + 1, r.top + 1 + std::max(0, (height - m_nCheckHeight) / 2),
                      r.left + 1 + m_nCheckWidth, r.top + 1 + std::max(0, (height - m_nCheckHeight) / 2) + m_nCheckHeight);
    const CRect area(r.left, r.top, r.left + m_nCheckWidth + 2, r.bottom);
    const CRect at = OnGetCheckPosition(area, check);
    if (painter) {
      painter->fillRect(QRect(area.left, area.top, area.Width(), area.Height()), ui::colorOf(back));
      // SetCheck stores other numbers as they come, so the value is clamped to keep the source
      // rectangle inside the strip.
      const int state = std::clamp(GetCheck(item), 0, 2);
      painter->drawImage(QPoint(at.left, at.top), CheckStrip(),
                         QRect(m_nCheckWidth * state, 0, m_nCheckWidth, m_nCheckHeight));
    }
  }
  // Done for focus-only requests as well, so the focus frame leaves out the check strip.
  copy.rcItem.left += m_nCheckWidth + 2;
  DrawItem(&copy);
}

// Default drawing for lists that keep texts; without LBS_HASSTRINGS there is no text to draw, and
// a derived class has to override this.
void CNvxListBoxEdit::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  if (!(GetStyle() & LBS_HASSTRINGS)) return;
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  if (!dc) return;
  const int item = static_cast<int>(drawItem->itemID);
  if (item >= 0 && (drawItem->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
    const int height = GetItemHeight(item);
    const bool disabled = (GetStyle() & WS_DISABLED) || !IsCheckboxEnabled(item);
    const bool selected = (drawItem->itemState & ODS_SELECTED) && !disabled;
    const COLORREF text = selected ? ui::GetSysColor(COLOR_HIGHLIGHTTEXT)
                          : disabled ? disabledGrey()
                                     : ui::GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF back = selected ? ui::GetSysColor(COLOR_HIGHLIGHT) : ui::GetSysColor(COLOR_WINDOW);
    // The text height stays 0 until something has measured it, and the centring below needs it.
    if (m_nTextHeight == 0) CalcMinimumItemHeight();
    const COLORREF oldText = dc->SetTextColor(text);
    const COLORREF oldBack = dc->SetBkColor(back);
    std::string gbk;
    GetText(item, gbk);
    const RECT& r = drawItem->rcItem;
    dc->FillSolidRect(r, back);
    dc->ExtTextOut(r.left, r.top + std::max(0, (height - m_nTextHeight) / 2), 0, &r, gbk);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBack);
  }
  // Outside the item test above, so an empty list, whose itemID is -1, can still show its focus
  // frame. Drawn last, or the background fill would cover it.
  if ((drawItem->itemAction & ODA_FOCUS) || (drawItem->itemState & ODS_FOCUS))
    CNvxCDCHelper::DrawFocusFrame(dc, drawItem->rcItem);
}

// Lets MeasureItem choose a height but never one below the minimum: with a minimum of 16, an
// answer of 12 becomes 16 and 30 stays 30.
void CNvxListBoxEdit::PreMeasureItem(MEASUREITEMSTRUCT* measureItem) {
  if (!m_bShowCheckboxes) return;
  MEASUREITEMSTRUCT copy = *measureItem;
  const int minimum = CalcMinimumItemHeight();
  copy.itemWidth = static_cast<UINT>(-1);
  copy.itemHeight = static_cast<UINT>(minimum);
  if (GetStyle() & LBS_OWNERDRAWVARIABLE) {
    const LRESULT data = DefWindowProc(LB_GETITEMDATA, static_cast<WPARAM>(copy.itemID), 0);
    copy.itemData = data == LB_ERR ? 0 : static_cast<std::uintptr_t>(data);
  }
  MeasureItem(&copy);
  measureItem->itemHeight = std::max<UINT>(copy.itemHeight, static_cast<UINT>(minimum));
  measureItem->itemWidth = copy.itemWidth;
}

// Sets the height of one item in a list of variable heights by sending the measure request to this
// window itself, which leads to PreMeasureItem. Without check boxes that method changes nothing,
// so the item keeps the height it had.
void CNvxListBoxEdit::MeasureAgain(int item) {
  if (!(GetStyle() & LBS_OWNERDRAWVARIABLE) || item < 0) return;
  const LRESULT data = DefWindowProc(LB_GETITEMDATA, static_cast<WPARAM>(item), 0);
  if (data == LB_ERR) return;
  MEASUREITEMSTRUCT measure;
  measure.CtlType = ODT_LISTBOX;
  measure.CtlID = static_cast<UINT>(GetDlgCtrlID());
  measure.itemID = static_cast<UINT>(item);
  measure.itemData = static_cast<std::uintptr_t>(data);
  // Measuring starts from the height the item has.
  measure.itemHeight = static_cast<UINT>(std::max(0, GetItemHeight(item)));
  SendMessage(OCM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
  // A height of 0 is not applied, and 255 is the largest height a list box item takes.
  if (measure.itemHeight > 0)
    DefWindowProc(LB_SETITEMHEIGHT, static_cast<WPARAM>(item), std::min<LPARAM>(measure.itemHeight, 255));
}

int CNvxListBoxEdit::PreCompareItem(LPCOMPAREITEMSTRUCT compareItem) {
  COMPAREITEMSTRUCT copy = *compareItem;
  return CompareItem(&copy);
}

// Stores the next state for the current style but tells nobody: callers notify once, after any
// other selected items have followed.
void CNvxListBoxEdit::Toggle(int item) {
  const int next = NvxListBoxEditNextCheck(m_nCheckStyle, GetCheck(item));
  SetCheck(item, next);
  InvalidateCheck(item);
}

// Sends WM_COMMAND with the control id in the low word and CLBN_CHKCHANGE in the high word. The
// item is not named, so the parent has to ask for the states.
void CNvxListBoxEdit::NotifyCheckChange() {
  if (const HWND parent = GetParentHwnd())
    ui::SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(GetDlgCtrlID()), CLBN_CHKCHANGE),
                    reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

// TRUE means the press is used up and Qt does not see it; FALSE lets the list select as usual,
// even when a box was toggled.
BOOL CNvxListBoxEdit::OnLButtonDown(CPoint point) {
  if (!m_bShowCheckboxes) return FALSE;
  if (QWidget* list = widget()) list->setFocus(Qt::MouseFocusReason);
  BOOL inCheck = FALSE;
  const int item = CheckFromPoint(point, inCheck);
  if (item < 0) return FALSE;
  // With a disabled box the press is swallowed over the whole row, so the mouse cannot select the
  // item either.
  if (!IsCheckboxEnabled(item)) return TRUE;
  if (NvxListBoxEditIsManualStyle(m_nCheckStyle) || !inCheck) return FALSE;
  Toggle(item);
  const bool several = (GetStyle() & (kLbsMultipleSel | kLbsExtendedSel)) != 0;
  auto* list = qobject_cast<QListWidget*>(widget());
  // The clicked item was toggled first and its new state is copied to the rest. If items 2
  // (unchecked) and 4 (checked) are selected and the click turns 2 to checked, both end up
  // checked.
  if (several && isSelected(list, item)) {
    // The selected items all take the new check; the click keeps the selection.
    SetSelectionCheck(GetCheck(item));
    NotifyCheckChange();
    return TRUE;
  }
  // The click then selects the item as any click does.
  NotifyCheckChange();
  return FALSE;
}

BOOL CNvxListBoxEdit::OnLButtonDblClk(CPoint point) {
  BOOL inCheck = FALSE;
  const int item = CheckFromPoint(point, inCheck);
  // The second press of a double click on a box counts as another click, so quick clicking toggles
  // each time.
  if (inCheck) return OnLButtonDown(point);
  if (item >= 0 && m_bShowCheckboxes && !IsCheckboxEnabled(item)) return TRUE;
  // Outside the box a double click starts in-place editing, provided an edit type is set.
  if (item >= 0 && m_eEditType != eEditNone) {
    EditItem(m_eEditType, static_cast<UINT>(item));
    return TRUE;
  }
  return FALSE;
}

// TRUE when the key is used up; WindowProc then keeps it from the default handling.
BOOL CNvxListBoxEdit::OnKeyDown(UINT key) {
  if (key == VK_SPACE && m_bShowCheckboxes) {
    auto* list = qobject_cast<QListWidget*>(widget());
    const int caret = list ? list->currentRow() : -1;
    if (caret < 0 || NvxListBoxEditIsManualStyle(m_nCheckStyle)) return FALSE;
    const DWORD style = GetStyle();
    // With multiple selection, space flips the selection of the current row, and the check changes
    // only if the row was selected: the first press selects it, the second toggles the check and
    // deselects it. A row with a disabled box is just deselected.
    if (style & kLbsMultipleSel) {
      if (IsCheckboxEnabled(caret)) {
        const bool selected = isSelected(list, caret);
        if (selected) {
          Toggle(caret);
          NotifyCheckChange();
        }
        setSelected(list, caret, !selected);
      } else {
        setSelected(list, caret, false);
      }
      return TRUE;
    }
    if (!IsCheckboxEnabled(caret)) {
      if (style & kLbsExtendedSel) setSelected(list, caret, false);
      return TRUE;
    }
    Toggle(caret);
    // As with a click, the selected items take the state the current row has just received.
    if (style & kLbsExtendedSel) SetSelectionCheck(GetCheck(caret));
    NotifyCheckChange();
    return TRUE;
  }
  if (key == VK_INSERT) {
    OnInsert();
    return TRUE;
  }
  if (key == VK_DELETE) {
    OnDelete();
    return TRUE;
  }
  // Only with Alt held do the arrows move the item; otherwise they reach the list and move the
  // selection.
  if ((key == VK_UP || key == VK_DOWN) && ui::isKeyDown(VK_MENU)) {
    if (key == VK_UP) OnMoveUp();
    else OnMoveDown();
    return TRUE;
  }
  return FALSE;
}

// Finds an item by its data value. The search includes start itself, takes a negative start as 0,
// and does not wrap round to the top.
LRESULT CNvxListBoxEdit::SearchItemData(WPARAM start, LPARAM value) {
  const int count = GetCount();
  int from = static_cast<int>(static_cast<std::intptr_t>(start));
  if (from < 0) from = 0;
  for (int item = from; item < count; ++item)
    if (DefWindowProc(LB_GETITEMDATA, static_cast<WPARAM>(item), 0) == value) return item;
  return LB_ERR;
}

// A case that returns ends the message here; one that breaks out of the switch passes it on to
// CListBox. Operations that must avoid these cases call DefWindowProc instead.
LRESULT CNvxListBoxEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const DWORD style = GetStyle();
  switch (message) {
    case OCM_DRAWITEM:
      if (lParam) PreDrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      return TRUE;
    case OCM_MEASUREITEM:
      if (lParam) PreMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return TRUE;
    case OCM_COMPAREITEM:
      return lParam ? PreCompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam)) : 0;
    case WM_KEYDOWN:
      if (OnKeyDown(static_cast<UINT>(wParam))) return 0;
      break;
    case WM_SHOWWINDOW: {
      // The default handling comes first, so that isHidden below tells the new state.
      const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
      // A hide because the parent went away is no hide of the list box itself.
      QWidget* list = widget();
      if (m_pToolbar && list) m_pToolbar->ShowWindow(!list->isHidden());
      return result;
    }
    case WM_ENABLE: {
      const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
      if (m_pToolbar && m_pToolbar->GetToolbarCtrl()) OnEnableDisableTbButtons();
      return result;
    }
    case WM_DESTROY:
      // Must come before the default handling, while the items can still be read and their objects
      // freed.
      CleanupMemory();
      ReleaseWindowParts();
      break;
    case LB_ADDSTRING:
      // The caller's lParam is not used: a new data object becomes the item. If the list box
      // refuses it, no item owns the object and it is deleted here.
      if (m_bShowCheckboxes && !(style & LBS_HASSTRINGS)) {
        // The object is the item (a sorted list compares it).
        CNvxListBoxEditData* data = NewData();
        const LRESULT at = DefWindowProc(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(data));
        if (at == LB_ERR || at == LB_ERRSPACE) delete data;
        return at;
      }
      break;
    case LB_FINDSTRING:
    case LB_SELECTSTRING:
      // Without texts, lParam is a data value to compare and not a string, so the items are
      // searched by their data.
      if (!(style & LBS_HASSTRINGS)) {
        const LRESULT found = SearchItemData(wParam, lParam);
        if (message == LB_SELECTSTRING && found != LB_ERR) SetCurSel(static_cast<int>(found));
        return found;
      }
      break;
    case LB_FINDSTRINGEXACT:
      // A sorted list without texts goes to the default search, which can ask for comparisons.
      if (!(style & (LBS_HASSTRINGS | LBS_SORT))) return SearchItemData(wParam, lParam);
      break;
    case WM_SETFONT: {
      // The font the list box takes (wParam), then the item height that shows it whole.
      const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
      if (QWidget* list = widget(); list && wParam) list->setFont(reinterpret_cast<HFONT>(wParam)->font);
      UpdateItemHeight();
      (void)result;
      return 0;
    }
    // Raises a requested height to the minimum: 12 asked with a minimum of 18 gives 18.
    // UpdateItemHeight and MeasureAgain go past this through DefWindowProc.
    case LB_SETITEMHEIGHT: {
      const int minimum = CalcMinimumItemHeight();
      const int wanted = static_cast<int>(LOWORD(static_cast<std::uintptr_t>(lParam)));
      return CListBox::WindowProc(message, wParam, static_cast<LPARAM>(static_cast<std::uint16_t>(std::max(wanted, minimum))));
    }
    // These commands share the handlers of the Insert, Delete and Alt+arrow keys.
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kCmdInsert: OnInsert(); return 0;
        case kCmdDelete: OnDelete(); return 0;
        case kCmdMoveUp: OnMoveUp(); return 0;
        case kCmdMoveDown: OnMoveDown(); return 0;
        default: break;
      }
      break;
    case kListBoxReflectedCommand:
      if (HIWORD(wParam) == LBN_SELCHANGE) {
        OnSelChanged(static_cast<UINT>(GetDlgCtrlID()));
        // Cleared after OnSelChanged, so that handler still sees whether an insertion was pending.
        m_bInsertedItemPending = FALSE;
        if (m_bShowToolbar && m_pToolbar) OnEnableDisableTbButtons();
        return 0;  // the parent hears of it too
      }
      break;
    default:
      // Compared here rather than as case labels; the test against 0 keeps message 0 from matching
      // an identifier that is itself 0.
      if (message != 0 && message == WM_NVX_INPUT_CONTROL_SAVE_VALUE_INLINE) return OnSaveValueInline();
      if (message != 0 && message == WM_NVX_INPUT_CONTROL_CANCEL_INLINE) return OnCancelInlineMessage();
      break;
  }
  return CListBox::WindowProc(message, wParam, lParam);
}
