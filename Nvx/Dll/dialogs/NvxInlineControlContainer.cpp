#include "Nvx/Dll/dialogs/NvxInlineControlContainer.h"

#include "Nvx/Dll/NvxBeep.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxWndToolTip.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Gdi.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QWidget>
#include <QWindow>

#include <map>

IMPLEMENT_DYNCREATE(CNvxInlineControlContainer, CNvxDialog)

namespace {

std::map<HWND, CNvxInlineControlContainer*>& Popups() {
  static std::map<HWND, CNvxInlineControlContainer*> byWindow;
  return byWindow;
}

constexpr WORD kDoubleClick = 2;  // LBN_DBLCLK and CBN_DBLCLK

// Whether widget is the popup or lies in it, also in a window of its own (a control's
// dropped list).
bool LiesIn(QWidget* widget, const QWidget* popup) {
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (w == popup) return true;
  return false;
}

bool IsToolTipWindow(QWidget* window) {
  for (QWidget* w = window; w; w = w->parentWidget())
    if (w->inherits("QToolTip") || w->objectName() == "CNvxWndToolTip" ||
        dynamic_cast<CNvxWndToolTip*>(CWnd::FromHandlePermanent(platform::ui::windowHandle(w))))
      return true;
  return false;
}

}  // namespace

void NvxPlaceInlinePopup(const CRect& cell, CRect& popup, CRect& control, unsigned long alignment) {
  if (popup.Width() == cell.Width() || alignment == 0) return;
  if (alignment == 2) {
    const int shift = popup.right - cell.right;
    popup.OffsetRect(-shift, 0);
    control.OffsetRect(-shift, 0);
    return;
  }
  for (CRect* r : {&popup, &control}) {
    const int width = r->Width();
    r->left = cell.left + (cell.Width() - width) / 2;
    r->right = r->left + width;
  }
}

CNvxInlineControlContainer::CNvxInlineControlContainer()
    : CNvxDialog(IDD_NVX_INLINE_CONTROL_CONTAINER, nullptr), CNvxInputControlContainer(DialogWnd()) {
  m_bTabToContainer = 1;
}

CNvxInlineControlContainer::~CNvxInlineControlContainer() {
  for (auto it = Popups().begin(); it != Popups().end();) it = it->second == this ? Popups().erase(it) : std::next(it);
  UnhookAllDlgCtrls();
}

CNvxInlineControlContainer* CNvxInlineControlContainer::FromHandle(HWND hwnd) {
  auto at = Popups().find(hwnd);
  return at == Popups().end() ? nullptr : at->second;
}

int CNvxInlineControlContainer::InitializeContainer(CWnd* owner, int tabNavigation) {
  m_bClosing = 0;
  m_bDialogBoxPending = 0;
  m_pOwner = owner;
  m_bTabNavigation = tabNavigation;
  if (!IsDialogWindow()) {
    AutoDelete(FALSE);  // the owner keeps the popup for the next cell
    if (!Create(NvxGetNvxResourceHandle(), IDD_NVX_INLINE_CONTROL_CONTAINER, owner ? owner->widget() : nullptr))
      return 0;
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // The background is the window colour.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    const COLORREF c = platform::ui::GetSysColor(COLOR_WINDOW);
    palette.setColor(QPalette::Window, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    setPalette(palette);
    Popups()[GetSafeHwnd()] = this;
    UnhookAllDlgCtrls();
    HookContainer();
  }
  return 1;
}

int CNvxInlineControlContainer::InitializeControl(const RECT& rect, CNvxInputControl* control, HFONT font,
                                                  int fitToControl, unsigned long alignment) {
  if (!control || !IsDialogWindow()) return 0;
  const CRect cell(rect);
  CRect popup(rect);
  CRect placed(rect);
  if (!control->SetupInlineRect(popup, placed, font, alignment)) return 0;
  NvxPlaceInlinePopup(cell, popup, placed, alignment);
  // Exactly the cell's size: neither the template nor the control's own hints bound it.
  setFixedSize(popup.Width(), popup.Height());
  setGeometry(popup.left, popup.top, popup.Width(), popup.Height());
  m_bPlaced = true;
  show();
  // The popup is the active window while it edits: the user's keys reach its control, also
  // after a choice made with the mouse in the control's dropped list.
  activateWindow();
  CWnd* window = control->GetWnd();
  QWidget* widget = window ? window->widget() : nullptr;
  if (!widget) return 0;
  placed.OffsetRect(-popup.left, -popup.top);
  widget->setGeometry(placed.left, placed.top, placed.Width(), placed.Height());
  // A control that takes the height it needs (a combo box's field) is held whole.
  if (widget->geometry().bottom() + 1 > height()) {
    setFixedSize(width(), widget->geometry().bottom() + 1);
    resize(width(), widget->geometry().bottom() + 1);
  }
  if (fitToControl) {
    const QPoint corner = widget->mapToGlobal(QPoint(0, 0));
    setFixedSize(widget->width(), widget->height());
    setGeometry(corner.x(), corner.y(), widget->width(), widget->height());
    widget->move(0, 0);
  }
  platform::ui::SetDlgCtrlID(window->GetSafeHwnd(), NVX_INLINE_CONTROL_ID);
  HookAllDlgCtrls(nullptr);
  unsigned long errorId = 0;
  SetHasEmptyFields(GetFirstEmptyDlgItem(errorId) ? 1 : 0);
  widget->setFocus(Qt::OtherFocusReason);
  if (qobject_cast<QComboBox*>(widget)) platform::ui::SendMessage(window->GetSafeHwnd(), CB_SHOWDROPDOWN, TRUE);
  return 1;
}

void CNvxInlineControlContainer::setVisible(bool visible) {
  // The dialog's creation would show the popup where its template puts it, and making it a
  // tool window then hides it at once: a window a window manager saw come and go so fast it
  // often left unmapped when it came back. It shows once placed over its cell.
  if (visible && !m_bPlaced) return;
  CNvxDialog::setVisible(visible);
}

void CNvxInlineControlContainer::OnSaveValue(int next, int previous) {
  if (m_pOwner && m_pOwner->GetSafeHwnd())
    platform::ui::PostMessage(m_pOwner->GetSafeHwnd(), WM_NVX_INPUT_CONTROL_SAVE_VALUE_INLINE,
                              static_cast<WPARAM>(next), static_cast<LPARAM>(previous));
}

void CNvxInlineControlContainer::OnShowValidationText(HWND window, UINT, unsigned long, CString* message) {
  QWidget* widget = platform::ui::widgetFromHandle(window);
  if (!widget || !message) return;
  const QPoint corner = widget->mapToGlobal(QPoint(0, widget->height()));
  ShowToolTipLeftTop(*message, corner.x(), corner.y(), kValidationTextMs);
}

void CNvxInlineControlContainer::OnHideValidationText() { HideTooltip(); }

int CNvxInlineControlContainer::OnNextDlgCtl(int previous) {
  if (!m_bTabNavigation) return 0;
  std::vector<QWidget*> stops;
  QWidget* focus = QApplication::focusWidget();
  int at = -1;
  for (QObject* object : children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (!child || child->isWindow() || !child->isVisible()) continue;
    if (!(child->focusPolicy() & Qt::TabFocus)) continue;
    if (focus && (child == focus || child->isAncestorOf(focus))) at = static_cast<int>(stops.size());
    stops.push_back(child);
  }
  const int count = static_cast<int>(stops.size());
  if (count > 1 && at >= 0 && ((!previous && at < count - 1) || (previous && at > 0))) {
    stops[static_cast<size_t>(previous ? at - 1 : at + 1)]->setFocus(previous ? Qt::BacktabFocusReason
                                                                             : Qt::TabFocusReason);
    return 1;
  }
  unsigned long errorId = 0;
  CString message;
  if (CWnd* invalid = ValidateAllDlgCtrls(0, 0, errorId, message)) {
    OnShowValidationText(invalid->GetSafeHwnd(), static_cast<UINT>(invalid->GetDlgCtrlID()), errorId, &message);
    if (QWidget* widget = invalid->widget()) widget->setFocus(Qt::OtherFocusReason);
    return 0;
  }
  OnSaveValue(previous ? 0 : 1, previous ? 1 : 0);
  if (HWND control = platform::ui::GetDlgItem(GetSafeHwnd(), NVX_INLINE_CONTROL_ID))
    platform::ui::DestroyWindow(control);
  return 1;
}

void CNvxInlineControlContainer::OnOK() {
  m_bClosing = 1;
  OnSaveValue(0, 0);
  ReturnActivation();
  CNvxDialog::OnOK();
}

void CNvxInlineControlContainer::OnCancel() {
  m_bClosing = 1;
  if (m_pOwner && m_pOwner->GetSafeHwnd())
    platform::ui::PostMessage(m_pOwner->GetSafeHwnd(), WM_NVX_INPUT_CONTROL_CANCEL_INLINE, 0, 0);
  ReturnActivation();
  CNvxDialog::OnCancel();
}

void CNvxInlineControlContainer::ReturnActivation() {
  if (!isActiveWindow() || !m_pOwner) return;
  if (QWidget* owner = m_pOwner->widget(); owner && owner->isVisible()) owner->window()->activateWindow();
}

bool CNvxInlineControlContainer::eventFilter(QObject* watched, QEvent* e) {
  // A dropped list of the control closes: its popup had the activation (a popup takes it
  // even from the window it opens over), the popup takes it back.
  if (e->type() == QEvent::Hide && isVisible() && !m_bClosing) {
    auto* window = qobject_cast<QWidget*>(watched);
    if (window && window != this && window->isWindow() && LiesIn(window, this)) activateWindow();
  }
  // A click in another window ends the editing as losing the activation does: without a
  // window manager (or with one that keeps the activation) no deactivation comes. A click
  // while a dropped list is open only closes the list.
  if (e->type() == QEvent::MouseButtonPress && isVisible() && !m_bClosing && !QApplication::activePopupWidget()) {
    if (auto* window = qobject_cast<QWindow*>(watched)) {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window && !LiesIn(top, this) && !IsToolTipWindow(top)) OnActivate(0, top, FALSE);
    }
  }
  return CNvxDialog::eventFilter(watched, e);
}

void CNvxInlineControlContainer::OnActivate(UINT state, QWidget* other, BOOL) {
  if (state != 0 || m_bClosing || m_bDialogBoxPending) return;
  if (other && !IsToolTipWindow(other) && (other == this || isAncestorOf(other))) return;
  unsigned long errorId = 0;
  CString message;
  const bool invalid = ValidateAllDlgCtrls(0, 0, errorId, message) != nullptr;
  if (invalid) NvxMessageBeep(kNvxSimpleBeep);
  platform::ui::PostMessage(GetSafeHwnd(), WM_COMMAND, invalid ? IDCANCEL : IDOK, 0);
}

bool CNvxInlineControlContainer::event(QEvent* e) {
  // Enter that the control leaves to its popup is the dialog's OK, as the dialog manager
  // makes it of a dialog without a default button.
  if (e->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(e);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & ~Qt::KeypadModifier) &&
        !m_bClosing) {
      platform::ui::SendMessage(GetSafeHwnd(), WM_COMMAND, IDOK, 0);
      return true;
    }
  }
  if (e->type() == QEvent::Show) qApp->installEventFilter(this);
  if (e->type() == QEvent::Hide) qApp->removeEventFilter(this);
  const bool result = CNvxDialog::event(e);
  if (e->type() == QEvent::WindowDeactivate) {
    // The popup itself can still be named active while its deactivation is delivered.
    QWidget* other = QApplication::activeWindow();
    OnActivate(0, other == this ? nullptr : other, FALSE);
  }
  return result;
}

LRESULT CNvxInlineControlContainer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == kDoubleClick && LOWORD(wParam) == NVX_INLINE_CONTROL_ID) {
    OnOK();
    return 0;
  }
  return CNvxDialog::WindowProc(message, wParam, lParam);
}

void NvxSetInlineDialogBoxPending(HWND container, int pending) {
  if (CNvxInlineControlContainer* popup = CNvxInlineControlContainer::FromHandle(container))
    popup->SetDialogBoxPending(pending);
}
