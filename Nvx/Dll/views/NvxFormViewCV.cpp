/*
 * Joins the form view with the input control container, so that empty or invalid fields govern the
 * OK button and explain themselves in tooltips. The container works through m_wndForm, which is
 * attached to the form's own window. After the initial update the empty state is determined once,
 * and later changes to it refresh the button. When the form sits directly in a CNvxDialogCV, that
 * dialog keeps the active container for it.
 */
#include "Nvx/Dll/views/NvxFormViewCV.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/dialogs/NvxDialogCV.h"
#include "platform/ui/Window.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(CNvxFormViewCV, CNvxFormView)

CNvxFormViewCV::CNvxFormViewCV(HINSTANCE hInstance, UINT nIDTemplate, QWidget* parent)
    : CNvxFormView(hInstance, nIDTemplate, parent), CNvxInputControlContainer(&m_wndForm) {
  // Members are constructed after the bases, so the container base got just the address of
  // m_wndForm; attaching it has to wait for the body.
  m_wndForm.SubclassWindow(platform::ui::windowHandle(this));
}

// Unhooking happens while m_wndForm and the base classes still exist; they are destroyed right
// after this body.
CNvxFormViewCV::~CNvxFormViewCV() { UnhookAllDlgCtrls(); }

void CNvxFormViewCV::OnInitialUpdate() {
  CNvxFormView::OnInitialUpdate();
  HookContainer();
}

void CNvxFormViewCV::OnPostInitialUpdate() {
  if (m_bHookAllDlgCtrls) HookAllDlgCtrls(nullptr);
  unsigned long errorId = 0;
  // One empty field is enough for state 1; the search stops mattering after the first hit.
  SetHasEmptyFields(GetFirstEmptyDlgItem(errorId) ? 1 : 0);
  EnableOkButton();
}

// With bCheckOnly this is a pure query. With FALSE it also shows the text at the first empty field
// and moves the focus there.
BOOL CNvxFormViewCV::OnEnableOkButton(BOOL bCheckOnly) {
  if (!HasEmptyFields()) return TRUE;
  if (bCheckOnly) return FALSE;
  unsigned long errorId = 0;
  if (CWnd* empty = GetFirstEmptyDlgItem(errorId)) {
    ShowTextAt(empty->GetSafeHwnd(), NvxFieldMustNotBeEmptyText());
    if (QWidget* widget = empty->widget()) widget->setFocus(Qt::OtherFocusReason);
  }
  return FALSE;
}

void CNvxFormViewCV::OnEmptyFieldsChanged(int) { EnableOkButton(); }

void CNvxFormViewCV::OnDlgCtrlEmptyChanged(UINT nID, int bEmpty) {
  CNvxInputControlContainer::OnDlgCtrlEmptyChanged(nID, bEmpty);
  // A form that is a child passes the control's id and new state up, so the parent window can
  // react as well.
  if (!isWindow() && parentWidget())
    platform::ui::SendMessage(platform::ui::windowHandle(parentWidget()), WM_NVX_INPUT_CONTROL_EMPTY_CHANGED, nID,
                              bEmpty);
}

void CNvxFormViewCV::OnShowValidationText(HWND hCtrl, UINT, unsigned long, CString* pText) {
  if (pText) ShowTextAt(hCtrl, *pText);
}

void CNvxFormViewCV::OnHideValidationText() { HideTooltip(); }

CNvxDialogCV* CNvxFormViewCV::ParentDialogCV() const {
  return isWindow() ? nullptr : dynamic_cast<CNvxDialogCV*>(parentWidget());
}

CNvxInputControlContainer* CNvxFormViewCV::GetActiveContainer() {
  // Getter and setter must choose the same owner; if only one of them went to the dialog, the form
  // would read a container other than the one it had set.
  if (CNvxDialogCV* dialog = ParentDialogCV()) return dialog->GetActiveContainer();
  return CNvxInputControlContainer::GetActiveContainer();
}

void CNvxFormViewCV::SetActiveContainer(CNvxInputControlContainer* pContainer) {
  if (CNvxDialogCV* dialog = ParentDialogCV()) return dialog->SetActiveContainer(pContainer);
  CNvxInputControlContainer::SetActiveContainer(pContainer);
}

void CNvxFormViewCV::ShowTextAt(HWND window, const CString& text) {
  QWidget* widget = platform::ui::widgetFromHandle(window);
  if (!widget) return;
  const QPoint below = widget->mapToGlobal(QPoint(0, widget->height()));
  // The text has to be shown first, because the check below reads the rectangle it actually
  // occupies.
  ShowToolTipLeftTop(text, below.x(), below.y(), kValidationTextMs);
  // Under a field just above the confirm row the text goes over the field instead, so the
  // buttons stay in sight and take their clicks.
  if (!CNvxDialogCV::CoversConfirmButton(ToolTip().ShownRect(), {this, ParentDialogCV()})) return;
  const QPoint above = widget->mapToGlobal(QPoint(0, 0));
  ShowToolTipLeftBottom(text, above.x(), above.y(), kValidationTextMs);
}

void CNvxFormViewCV::OnDisabledOkButtonClicked(UINT) {
  CString text;
  // A single click reports a single problem: a fault in the focused field comes first, and empty
  // fields are searched only if there is none.
  if (ValidateFocusOwner(text) != 0) ShowTextAt(GetWndTopmostFocus(), text);
  else OnEnableOkButton(FALSE);
}

void CNvxFormViewCV::OnLButtonDown(UINT, CPoint point) {
  // An id of 0 means that no disabled confirm button lies under the point, and the click has no
  // further effect.
  if (const UINT id = DisabledConfirmButtonAt(this, point.x, point.y)) OnDisabledOkButtonClicked(id);
}

LRESULT CNvxFormViewCV::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_LBUTTONDOWN) return CNvxFormView::WindowProc(message, wParam, lParam);
  const LRESULT result = CNvxFormView::WindowProc(message, wParam, lParam);
  const auto position = static_cast<std::uintptr_t>(lParam);
  // Both halves are signed 16-bit values: 0xFFF60005 gives x 5 and y -10, where an unsigned
  // reading would give y 65526.
  OnLButtonDown(static_cast<UINT>(wParam),
                CPoint(static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))));
  return result;
}
