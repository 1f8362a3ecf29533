// CNvxHeaderCtrl's drop-down part: the list box object, opening it under a column,
// closing it, and its mouse, key and focus handling with the notifications.

#include "Nvx/Dll/NvxHeaderCtrl.h"

#include "Nvx/Dll/NvxComboBox.h"
#include "Nvx/Dll/NvxHeaderCtrlLayout.h"
#include "Nvx/Dll/NvxMessages.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Gdi.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QMouseEvent>

#include <algorithm>
#include <functional>

namespace {

// Being the largest UINT, it cannot pass for a valid column index, and it becomes -1 when cast to
// int for the cancel notification.
constexpr UINT kNone = static_cast<UINT>(-1);
constexpr DWORD kDropDownStyle = DWORD{WS_CHILD} | DWORD{WS_BORDER} | DWORD{WS_VSCROLL} | DWORD{WS_TABSTOP} | DWORD{LBS_NOTIFY};
// The list box wants every key (DLGC_WANTALLKEYS), so Enter and Escape reach it in dialogs.
constexpr LRESULT kWantAllKeys = 0x0004;

// Hands the list's mouse moves and releases (they reach its viewport) to the list box.
class ListMouseWatch : public QObject {
 public:
  // The viewport becomes the QObject parent, so the filter is deleted together with the widget it
  // watches.
  ListMouseWatch(QWidget* viewport, std::function<void(QEvent::Type, QPoint)> onMouse)
      : QObject(viewport), onMouse_(std::move(onMouse)) {
    viewport->installEventFilter(this);
  }

 protected:
  // Moves are reported and still handed on to the list. A left release is reported and then
  // swallowed, so the list widget does not act on it a second time. Releases of other buttons pass
  // through unreported.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseMove ||
        (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)) {
      onMouse_(event->type(), static_cast<QMouseEvent*>(event)->position().toPoint());
      if (event->type() == QEvent::MouseButtonRelease) return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(QEvent::Type, QPoint)> onMouse_;
};

}  // namespace

CNvxHeaderCtrl::CNvxHeaderCtrlListBox::CNvxHeaderCtrlListBox(CNvxHeaderCtrl* header, CWnd* owner, HWND notify)
    : m_pOwner(owner), m_hNotify(notify), m_pHeader(header) {}

CNvxHeaderCtrl::CNvxHeaderCtrlListBox::~CNvxHeaderCtrlListBox() {
  m_pOwner = nullptr;
  m_hNotify = nullptr;
  m_pHeader = nullptr;
}

// Creates the window empty and hidden; OnDrawListBox gives it entries, a position and the focus
// later. It answers FALSE without a parent, when a window already exists, or when creation fails.
BOOL CNvxHeaderCtrl::CNvxHeaderCtrlListBox::CreateDropDown(QWidget* parent) {
  if (!parent || GetSafeHwnd()) return FALSE;
  // The parent's object, or one tied to it for the creation only.
  HWND parentHwnd = platform::ui::windowHandle(parent);
  CWnd transient;
  CWnd* host = CWnd::FromHandlePermanent(parentHwnd);
  if (!host) {
    if (!transient.SubclassWindow(parentHwnd)) return FALSE;
    host = &transient;
  }
  const BOOL made = Create(kDropDownStyle, RECT{0, 0, 0, 0}, host, 0);
  // Detached whether or not the creation worked, and before transient goes out of scope, so the
  // parent's window does not stay tied to a destroyed object.
  if (host == &transient) transient.UnsubclassWindow();
  auto* list = qobject_cast<QListWidget*>(widget());
  if (!made || !list) return FALSE;
  list->hide();
  // Without tracking, Qt reports moves only while a button is held, and the selection could not
  // follow a hovering pointer.
  list->setMouseTracking(true);
  list->viewport()->setMouseTracking(true);
  // Events carry viewport coordinates, while the handlers take list box coordinates. With a frame
  // one pixel wide, for instance, (0, 0) in the viewport is (1, 1) in the list.
  m_pMouseWatch = new ListMouseWatch(list->viewport(), [this, list](QEvent::Type type, QPoint at) {
    const QPoint inList = list->viewport()->mapTo(list, at);
    if (type == QEvent::MouseMove) OnMouseMove(CPoint(inList.x(), inList.y()));
    else OnLButtonUp(CPoint(inList.x(), inList.y()));
  });
  return TRUE;
}

UINT CNvxHeaderCtrl::CNvxHeaderCtrlListBox::GetOpenListBoxCol() const {
  return m_pHeader ? m_pHeader->GetOpenListBoxCol() : kNone;
}

void CNvxHeaderCtrl::CNvxHeaderCtrlListBox::CloseListBox() {
  if (m_pHeader) m_pHeader->CloseListBox();
}

// Sends synchronously, so the receiver has finished before the caller goes on. wParam is this list
// box; lParam is a column for the initialize and cancel messages and a row for a selection.
// Nothing is sent for message number 0 or when the window to notify is gone.
void CNvxHeaderCtrl::CNvxHeaderCtrlListBox::Notify(UINT message, LPARAM lParam) {
  if (message != 0 && m_hNotify && platform::ui::IsWindow(m_hNotify))
    platform::ui::SendMessage(m_hNotify, message, reinterpret_cast<WPARAM>(this), lParam);
}

void CNvxHeaderCtrl::CNvxHeaderCtrlListBox::OnMouseMove(CPoint point) {
  auto* list = qobject_cast<QListWidget*>(widget());
  if (!list) return;
  // Mapped back to the viewport, because indexAt expects its coordinates. Where no row lies under
  // the pointer the last selection stays.
  const QModelIndex index = list->indexAt(list->viewport()->mapFrom(list, QPoint(point.x, point.y)));
  if (index.isValid() && index.row() != GetCurSel()) SetCurSel(index.row());
}

// A release outside the list closes it without a selection message. A release inside it with no
// row selected leaves it open.
void CNvxHeaderCtrl::CNvxHeaderCtrlListBox::OnLButtonUp(CPoint point) {
  QWidget* list = widget();
  if (!list) return;
  const int selected = GetCurSel();
  if (!list->rect().contains(QPoint(point.x, point.y))) {
    CloseListBox();
    return;
  }
  if (selected == -1) return;
  // Sent before closing, because CloseListBox empties the list and the receiver could no longer
  // read the chosen entry.
  Notify(WM_NVX_HDR_LISTBOX_ITEM_SELECTED, selected);
  CloseListBox();
}

LRESULT CNvxHeaderCtrl::CNvxHeaderCtrlListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE: return kWantAllKeys;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        // Enter reports the current selection as it is, so the receiver gets -1 when no row is
        // selected; the mouse path leaves that case out.
        Notify(WM_NVX_HDR_LISTBOX_ITEM_SELECTED, GetCurSel());
        CloseListBox();
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        // The column is read before CloseListBox resets it. The cast through int makes "no column"
        // arrive as -1 instead of 4294967295 where LPARAM has 64 bits.
        Notify(WM_NVX_HDR_LISTBOX_CANCELED, static_cast<LPARAM>(static_cast<int>(GetOpenListBoxCol())));
        CloseListBox();
        return 0;
      }
      break;
    case WM_KILLFOCUS: {
      const LRESULT result = CNvxListBox::WindowProc(message, wParam, lParam);
      // Hiding the list while it closes takes its focus too: that is no second cancel,
      // unless a click on the header closes it (the column is still open then).
      if (m_bClosing && !(m_pHeader && m_pHeader->m_bClosingByClick)) return result;
      Notify(WM_NVX_HDR_LISTBOX_CANCELED, static_cast<LPARAM>(static_cast<int>(GetOpenListBoxCol())));
      CloseListBox();
      if (m_pHeader) m_pHeader->InvalidateHeader();
      return result;
    }
    default: break;
  }
  return CNvxListBox::WindowProc(message, wParam, lParam);
}

// Handles the message OnLButtonDown posts. Time may have passed since then, so the list box and
// the column are checked again. The owner fills the list, and only then is it measured, placed and
// shown.
LRESULT CNvxHeaderCtrl::OnDrawListBox(WPARAM column, LPARAM) {
  const auto c = static_cast<UINT>(column);
  if (!m_pListBox || !m_pListBox->GetSafeHwnd() || c >= ItemCount()) return 0;
  QWidget* list = m_pListBox->widget();
  RECT item{};
  GetItemRect(static_cast<int>(c), &item);
  if (widget()) list->setFont(widget()->font());
  // The owner adds the entries during this call. If it adds none, the list stays hidden and no
  // column is marked open.
  m_pListBox->Notify(WM_NVX_HDR_LISTBOX_INITIALIZE, static_cast<LPARAM>(c));
  const int count = m_pListBox->GetCount();
  if (count <= 0) return 0;
  // Widths and the row height measured with the desktop's default font.
  const QFontMetrics metrics(QApplication::font());
  NvxDropDownRequest request;
  // Offset from the header to the list's parent, taken through their common top-level window. With
  // the header at (10, 40) and the parent at (4, 30) it is (6, 10), so an item starting at x = 100
  // is placed at 106.
  const QPoint origin = widget() && list->parentWidget() ? widget()->mapTo(widget()->window(), QPoint(0, 0)) -
                                                               list->parentWidget()->mapTo(widget()->window(), QPoint(0, 0))
                                                         : QPoint(0, 0);
  request.item = RECT{item.left + origin.x(), item.top + origin.y(), item.right + origin.x(), item.bottom + origin.y()};
  request.entries = count;
  for (int index = 0; index < count; ++index) {
    CString text;
    m_pListBox->GetText(index, text);
    request.widestEntry = std::max(request.widestEntry, static_cast<int>(metrics.horizontalAdvance(platform::text::fromGbk(text))));
  }
  request.rowHeight = metrics.height();
  request.screenHeight = platform::ui::GetSystemMetrics(SM_CYFULLSCREEN);
  const NvxDropDownPlacement place = NvxPlaceHeaderDropDown(request);
  // Set before the list takes the focus, so a focus loss from here on reports this column.
  m_nOpenListBoxCol = c;
  list->setGeometry(place.left, place.top, place.width, place.height);
  list->show();
  list->raise();
  list->setFocus();
  InvalidateHeader();
  return 0;
}

// Hides and empties the list but keeps its window for the next opening. During a header click the
// open column is left set, because the focus handler and OnLButtonDown still need it;
// OnLButtonDown clears it afterwards.
void CNvxHeaderCtrl::CloseListBox() {
  if (!m_bClosingByClick) m_nOpenListBoxCol = kNone;
  if (!m_pListBox || !m_pListBox->GetSafeHwnd()) return;
  // Must surround hide(), which can take the focus away and bring WM_KILLFOCUS back into the list
  // box while this call is still running.
  m_pListBox->m_bClosing = TRUE;
  if (QWidget* list = m_pListBox->widget()) list->hide();
  m_pListBox->ResetContent();
  if (QWidget* list = m_pListBox->widget()) list->update();
  m_pListBox->m_bClosing = FALSE;
}

// The first enabling creates the list box object only; its window waits for the first click on a
// button. Disabling keeps the object.
void CNvxHeaderCtrl::ListBoxEnabled(BOOL enabled) {
  if (enabled == m_bListBoxEnabled) return;
  m_bListBoxEnabled = enabled;
  if (enabled && !m_pListBox)
    m_pListBox = std::make_unique<CNvxHeaderCtrlListBox>(this, m_pListBoxOwner, m_hListBoxNotify);
}

// Takes ownership only if there is no list box yet; otherwise the argument is ignored and stays
// with the caller. A custom list box therefore has to be set before ListBoxEnabled(TRUE) creates
// the default one.
void CNvxHeaderCtrl::SetListBox(CNvxHeaderCtrlListBox* listBox) {
  if (!m_pListBox) m_pListBox.reset(listBox);
}
