/*
 * Runs the checks of a validating dialog over its own input controls first and then over a chain
 * of further containers. OnPostInitDialog sets the first empty state; later changes arrive in
 * OnDlgCtrlEmptyChanged, and OnEmptyFieldsChanged updates the OK button. WindowProc passes clicks
 * on a disabled confirm button to OnDisabledOkButtonClicked, which shows the reason. An embedded
 * dialog sends its empty changes up to its parent window and leaves the active container to its
 * validating parent. The texts shown beside a field go through ShowBeside, which chooses their
 * place.
 */
#include "Nvx/Dll/dialogs/NvxDialogCV.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxStringIds.h"
#include "platform/ui/Window.h"

#include <QRect>
#include <QWidget>

IMPLEMENT_DYNCREATE(CNvxDialogCV, CNvxDialog)

CString NvxFieldMustNotBeEmptyText() {
  CString text;
  // The resource handle set here must be given back by the restore below, so no return may come
  // between them.
  NvxSetResourceHandle(NvxGetNvxResourceHandle());
  NvxLoadString(NvxGetNvxResourceHandle(), IDS_NVX_FIELD_MUST_NOT_BE_EMPTY, text);
  NvxRestoreResourceHandle();
  return text;
}

// CNvxDialog is the first base and so is constructed before the container, which takes the
// dialog's window from DialogWnd().
CNvxDialogCV::CNvxDialogCV() : CNvxDialog(), CNvxInputControlContainer(DialogWnd()) {}

CNvxDialogCV::CNvxDialogCV(UINT templateId, QWidget* parent)
    : CNvxDialog(templateId, parent), CNvxInputControlContainer(DialogWnd()) {}

CNvxDialogCV::CNvxDialogCV(const CString& templateName, QWidget* parent)
    : CNvxDialog(templateName, parent), CNvxInputControlContainer(DialogWnd()) {}

// The controls are unhooked here, while both bases still exist; the base destructors run
// afterwards.
CNvxDialogCV::~CNvxDialogCV() { UnhookAllDlgCtrls(); }

bool CNvxDialogCV::OnInitDialog() {
  CNvxDialog::OnInitDialog();
  // On a repeated initialisation the earlier hooks are taken off first, so that no control is
  // hooked twice.
  if (m_bContainerHooked) UnhookAllDlgCtrls();
  else m_bContainerHooked = TRUE;
  HookContainer();
  return true;
}

void CNvxDialogCV::OnPostInitDialog() {
  // Hooking comes before the search for an empty field, and the button is set last, from the state
  // just found. The search is virtual and so covers the child dialog and form views too.
  if (m_bHookAllDlgCtrls) HookAllDlgCtrls(nullptr);
  unsigned long errorId = 0;
  SetHasEmptyFields(GetFirstEmptyDlgItem(errorId) ? 1 : 0);
  EnableOkButton();
}

CNvxDialogCV* CNvxDialogCV::GetSafeCurrentChildNvxDialogCV() const {
  // The value -1 means that no placeholder was set for child dialogs. A current child that is no
  // CNvxDialogCV also gives null, through the cast.
  if (m_nExchangeId == static_cast<UINT>(-1)) return nullptr;
  return dynamic_cast<CNvxDialogCV*>(CurrentChildDialog());
}

std::vector<CNvxInputControlContainer*> CNvxDialogCV::ChainedContainers() const {
  return NvxChainedContainers(GetSafeCurrentChildNvxDialogCV(), const_cast<CNvxDialogCV*>(this));
}

CNvxDialogCV* CNvxDialogCV::ParentDialogCV() const {
  if (!IsChildDialog()) return nullptr;
  // The walk tests the top-level window too and stops there, so a dialog that owns this window
  // from outside is not taken for its parent.
  for (QWidget* parent = parentWidget(); parent; parent = parent->isWindow() ? nullptr : parent->parentWidget())
    if (auto* dialog = dynamic_cast<CNvxDialogCV*>(parent)) return dialog;
  return nullptr;
}

std::vector<CNvxInputControlContainer*> NvxChainedContainers(CNvxDialogCV* child, QWidget* window) {
  std::vector<CNvxInputControlContainer*> chain;
  // The order counts: the searches below stop at the first hit, so the child dialog's fields are
  // reported ahead of those in form views.
  if (child) chain.push_back(child);
  for (CNvxInputControlContainer* container : NvxFormViewContainersOf(window)) chain.push_back(container);
  return chain;
}

// Stops at the first invalid control, so errorId and message are those of its container. Null
// means that the whole chain passed, as an empty chain does.
CWnd* NvxChainValidate(const std::vector<CNvxInputControlContainer*>& chain, int mode, int command,
                       unsigned long& errorId, CString& message) {
  for (CNvxInputControlContainer* container : chain)
    if (CWnd* invalid = container->ValidateAllDlgCtrls(mode, command, errorId, message)) return invalid;
  return nullptr;
}

CWnd* NvxChainFirstEmpty(const std::vector<CNvxInputControlContainer*>& chain, unsigned long& errorId) {
  for (CNvxInputControlContainer* container : chain)
    if (CWnd* empty = container->GetFirstEmptyDlgItem(errorId)) return empty;
  return nullptr;
}

int NvxChainFocusBlocked(const std::vector<CNvxInputControlContainer*>& chain) {
  for (CNvxInputControlContainer* container : chain)
    if (container->FocusIsBlocked()) return 1;
  return 0;
}

// Returns 0 at the first refusal, and the containers after it are not asked; an empty chain allows
// the focus.
int NvxChainGainFocus(const std::vector<CNvxInputControlContainer*>& chain, HWND control) {
  for (CNvxInputControlContainer* container : chain)
    if (!container->OnDlgItemGainFocus(control)) return 0;
  return 1;
}

CWnd* CNvxDialogCV::ValidateAllDlgCtrls(int mode, int command, unsigned long& errorId, CString& message) {
  // The qualified call checks this dialog's own controls; an unqualified one would call this
  // override again without end. The other overrides call their base in the same way.
  if (CWnd* invalid = CNvxInputControlContainer::ValidateAllDlgCtrls(mode, command, errorId, message)) return invalid;
  return NvxChainValidate(ChainedContainers(), mode, command, errorId, message);
}

CWnd* CNvxDialogCV::GetFirstEmptyDlgItem(unsigned long& errorId) {
  if (CWnd* empty = CNvxInputControlContainer::GetFirstEmptyDlgItem(errorId)) return empty;
  return NvxChainFirstEmpty(ChainedContainers(), errorId);
}

int CNvxDialogCV::FocusIsBlocked() {
  if (CNvxInputControlContainer::FocusIsBlocked()) return 1;
  if (!IsDialogWindow()) return 0;
  return NvxChainFocusBlocked(ChainedContainers());
}

int CNvxDialogCV::OnDlgItemGainFocus(HWND control) {
  if (!CNvxInputControlContainer::OnDlgItemGainFocus(control)) return 0;
  return NvxChainGainFocus(ChainedContainers(), control);
}

BOOL CNvxDialogCV::SwitchChildDialog(UINT number, BOOL byId) {
  if (!CNvxDialog::SwitchChildDialog(number, byId)) return FALSE;
  // The page now shown may have other empty fields than the last one, so the state is computed
  // anew. A failed switch leaves it as it was.
  RecheckEmptyFields();
  return TRUE;
}

void CNvxDialogCV::OnDlgCtrlEmptyChanged(UINT id, int emptyInvalid) {
  if (!emptyInvalid && HasEmptyFields()) {
    // The container searches its own controls only; a field of the visible child dialog
    // or of a form view still counts.
    unsigned long errorId = 0;
    const int stillEmpty = GetFirstEmptyDlgItem(errorId) ? 1 : 0;
    // The change is passed on only when nothing is empty any more. If a field here is filled while
    // one in the child dialog is still empty, the call is left out and the empty state stays set.
    if (!stillEmpty) CNvxInputControlContainer::OnDlgCtrlEmptyChanged(id, emptyInvalid);
  } else {
    CNvxInputControlContainer::OnDlgCtrlEmptyChanged(id, emptyInvalid);
  }
  // The parent is told even when the change was held back above, as it has to judge its own fields
  // together with these.
  if (IsChildDialog() && parentWidget())
    platform::ui::SendMessage(platform::ui::windowHandle(parentWidget()), WM_NVX_INPUT_CONTROL_EMPTY_CHANGED, id,
                              emptyInvalid);
}

void CNvxDialogCV::OnEmptyFieldsChanged(int) { EnableOkButton(); }

CNvxInputControlContainer* CNvxDialogCV::GetActiveContainer() {
  // The request climbs to the outermost validating dialog, so nested dialogs share one active
  // container and do not each keep their own.
  if (CNvxDialogCV* parent = ParentDialogCV()) return parent->GetActiveContainer();
  return CNvxInputControlContainer::GetActiveContainer();
}

void CNvxDialogCV::SetActiveContainer(CNvxInputControlContainer* container) {
  if (CNvxDialogCV* parent = ParentDialogCV()) return parent->SetActiveContainer(container);
  CNvxInputControlContainer::SetActiveContainer(container);
}

void CNvxDialogCV::ShowTextAt(HWND window, const CString& text) {
  ShowBeside(window, [&](int vertical, QPoint at) {
    if (vertical == CNvxWndToolTip::Top) ShowToolTipLeftTop(text, at.x(), at.y(), kValidationTextMs);
    else ShowToolTipLeftBottom(text, at.x(), at.y(), kValidationTextMs);
  });
}

void CNvxDialogCV::ShowShownTextAt(HWND window, const std::string& utf8) {
  ShowBeside(window, [&](int vertical, QPoint at) {
    ShowShownToolTip(utf8, CNvxWndToolTip::Left, vertical, at.x(), at.y(), kValidationTextMs);
  });
}

void CNvxDialogCV::ShowBeside(HWND window, const std::function<void(int vertical, QPoint at)>& show) {
  QWidget* widget = platform::ui::widgetFromHandle(window);
  if (!widget) return;
  // The text is shown below the field first, because its rectangle can be asked for only once it
  // is shown; show may therefore run twice. An embedded dialog also looks at its parent's buttons,
  // and a missing parent is skipped as a null host.
  show(CNvxWndToolTip::Top, widget->mapToGlobal(QPoint(0, widget->height())));
  // Under a field just above the confirm row the text goes over the field instead, so the
  // buttons stay in sight and take their clicks.
  if (CoversConfirmButton(Tooltip().ShownRect(), {this, ParentDialogCV()}))
    show(CNvxWndToolTip::Bottom, widget->mapToGlobal(QPoint(0, 0)));
}

bool CNvxDialogCV::CoversConfirmButton(const CRect& shown, std::initializer_list<QWidget*> hosts) {
  // Both rectangles are in screen coordinates, so hosts at different positions can be compared. A
  // missing or hidden button does not count.
  const QRect tip(shown.left, shown.top, shown.Width(), shown.Height());
  for (QWidget* host : hosts) {
    if (!host) continue;
    for (const UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), static_cast<UINT>(ID_APPLY_NOW)}) {
      QWidget* button = platform::ui::widgetFromHandle(
          platform::ui::GetDlgItem(platform::ui::windowHandle(host), static_cast<int>(id)));
      if (button && button->isVisible() && tip.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
        return true;
    }
  }
  return false;
}

BOOL CNvxDialogCV::OnEnableOkButton(BOOL quiet) {
  // Any empty field refuses OK, whether or not quiet is set; quiet only leaves out the text and
  // the focus change. With no empty field the child dialog has the last word.
  if (HasEmptyFields()) {
    unsigned long errorId = 0;
    if (!quiet)
      if (CWnd* empty = GetFirstEmptyDlgItem(errorId)) {
        ShowTextAt(empty->GetSafeHwnd(), NvxFieldMustNotBeEmptyText());
        if (QWidget* widget = empty->widget()) widget->setFocus(Qt::OtherFocusReason);
      }
    return FALSE;
  }
  return OnChildDialogEnableOk(quiet);
}

void CNvxDialogCV::OnDisabledOkButtonClicked(UINT) {
  CString text;
  // A complaint about the control in focus comes first. Otherwise OnEnableOkButton is called for
  // the text and focus change it makes, and its result is not used.
  if (ValidateFocusOwner(text) != 0) ShowTextAt(GetWndTopmostFocus(), text);
  else OnEnableOkButton(FALSE);
}

void CNvxDialogCV::OnLButtonDown(UINT, CPoint point) {
  if (const UINT id = DisabledConfirmButtonAt(this, point.x, point.y)) OnDisabledOkButtonClicked(id);
}

void CNvxDialogCV::OnShowValidationText(HWND window, UINT, unsigned long, CString* message) {
  if (message && !message->empty()) ShowTextAt(window, *message);
}

void CNvxDialogCV::OnHideValidationText() { HideTooltip(); }

LRESULT CNvxDialogCV::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) {
    // The base class handles the click first and its result is returned; the test for a disabled
    // button comes on top.
    const LRESULT result = CNvxDialog::WindowProc(message, wParam, lParam);
    // The casts to short keep the sign of each coordinate: a low word of 0xFFFF reads as -1, not
    // as 65535.
    OnLButtonDown(static_cast<UINT>(wParam), CPoint(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                                                    static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))));
    return result;
  }
  return CNvxDialog::WindowProc(message, wParam, lParam);
}
