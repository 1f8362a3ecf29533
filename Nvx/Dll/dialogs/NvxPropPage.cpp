/*
 * Joins a framework property page with a separate window object attached to the widget that holds
 * the template's controls. Commands, help requests, the tooltip timer and the posted
 * post-initialisation arrive at that window and are routed to virtual handlers of the page;
 * activation and apply come from the sheet through framework overrides. The verdict on OK is a
 * round trip: the page asks its sheet to decide again, and the sheet calls back into its pages.
 * The validating variant asks its own input controls first, then the containers chained behind
 * them, and shares one active container through its sheet.
 */
#include "Nvx/Dll/dialogs/NvxPropPage.h"

#include "Nvx/Dll/NvxClockTimer.h"
#include "Nvx/Dll/NvxHelpApp.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/dialogs/NvxPropSheet.h"
#include "Nvx/Dll/dialogs/NvxPropSheetCV.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/winapi/InputState.h"

#include <QKeyEvent>
#include <QWidget>

IMPLEMENT_DYNCREATE(CNvxPropPage, CObject)
IMPLEMENT_DYNCREATE(CNvxPropPageCV, CNvxPropPage)

namespace ui = platform::ui;

// The help id starts as the template id. OnHelpInfo adds HID_BASE_RESOURCE, so template 100 leads
// to topic 100 + 0x20000 = 131172 until SetHelpID changes it.
CNvxPropPage::CNvxPropPage(UINT templateId, UINT captionId)
    : CPropertyPage(templateId, captionId), CNvxDialogExtensions(static_cast<CPropertyPage*>(this)),
      m_nIDHelp(templateId), m_wndPage(this) {}

CNvxPropPage::~CNvxPropPage() = default;

CNvxPropSheet* CNvxPropPage::GetSafeParentNvxPropSheet() const { return dynamic_cast<CNvxPropSheet*>(Sheet()); }

BOOL CNvxPropPage::IsActive() {
  // The flag is refreshed from the sheet only when its active page has a window; otherwise the
  // value left by OnSetActive, OnKillActive or OnDestroy is returned.
  if (CPropertySheet* sheet = Sheet(); sheet && sheet->GetActivePage() && sheet->GetActivePage()->IsWindowCreated())
    m_bActive = sheet->GetActivePage() == this;
  return m_bActive;
}

BOOL CNvxPropPage::EnableOkButton() {
  CNvxPropSheet* sheet = GetSafeParentNvxPropSheet();
  // The sheet answers by calling OnEnableOkButton(TRUE) on its pages, so an OnEnableOkButton
  // override that calls this method would recurse.
  return sheet ? sheet->EnableOkButton() : TRUE;
}

void CNvxPropPage::SetHelpStateFromChild(BOOL helpState) {
  if (CNvxPropSheet* sheet = GetSafeParentNvxPropSheet()) sheet->HelpState(helpState);
}

BOOL CNvxPropPage::Modeless() const {
  CNvxPropSheet* sheet = GetSafeParentNvxPropSheet();
  return sheet ? sheet->Modeless() : FALSE;
}

bool CNvxPropPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The shortcuts of the program's main window, for UseInheritedAccelerators.
  if (ui::Application* application = ui::Application::Instance()) m_pAccelInherited = application->GetMainWnd();
  // The object may still be attached to the window of an earlier run; it lets go of that one
  // before it takes the new one.
  if (m_wndPage.GetSafeHwnd()) m_wndPage.UnsubclassWindow();
  if (QWidget* area = TemplateArea()) m_wndPage.SubclassWindow(ui::windowHandle(area));
  CreateTooltip();
  InitChildDialogs(MoveToExchangeRect());
  m_bInitDialogDone = TRUE;
  // Posted, not called, so that OnPostInitDialog runs from the message loop after the current
  // initialisation has returned.
  ui::PostMessage(m_wndPage.GetSafeHwnd(), WM_NVX_POST_INITDIALOG, 0, 0);
  return true;
}

void CNvxPropPage::OnDestroy() {
  m_bActive = FALSE;
  CPropertyPage::OnDestroy();
}

bool CNvxPropPage::OnSetActive() {
  m_bActive = TRUE;
  return CPropertyPage::OnSetActive();
}

bool CNvxPropPage::OnKillActive() {
  const bool result = CPropertyPage::OnKillActive();
  m_bActive = FALSE;
  // The timer goes with the tooltip: left running, it would fire later and hide a tooltip shown
  // since.
  NvxKillClockTimer(m_wndPage.GetSafeHwnd(), kTooltipTimerId);
  HideTooltip();
  return result;
}

bool CNvxPropPage::OnApply() {
  if (!Sheet()) return false;
  if (!GetSafeParentNvxPropSheet()) return CPropertyPage::OnApply();
  // The verdict covers the other shown pages too, so one refusing page also stops the apply of
  // this one. Asking also refreshes the sheet's buttons.
  if (!EnableOkButton()) return false;
  return CPropertyPage::OnApply();
}

BOOL CNvxPropPage::OnEnableOkButton(BOOL quiet) {
  // A refusal of the child dialog ends the check, so with quiet FALSE the form views do not add a
  // second explanation.
  if (!OnChildDialogEnableOk(quiet)) return FALSE;
  return NvxFormViewsEnableOk(TemplateArea(), quiet);
}

BOOL CNvxPropPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // PassOn goes straight to the CWnd handling. Sending the message to the window again would come
  // back here through CPageWnd::WindowProc without end.
  const BOOL handled = m_wndPage.PassOn(WM_COMMAND, wParam, lParam) != 0;
  switch (NvxChangeNotificationOf(wParam, lParam)) {
    case NvxChangeNotification::ComboSelection: OnComboBoxSelChange(id); break;
    case NvxChangeNotification::ComboEdit: OnComboBoxEditChange(id); break;
    case NvxChangeNotification::ListSelection: OnListBoxSelChange(id); break;
    case NvxChangeNotification::None: break;
  }
  return handled;
}

void CNvxPropPage::keyPressEvent(QKeyEvent* event) {
  if (m_bUseInheritedAccelerators && NvxTranslateInheritedAccelerator(m_pAccelInherited, *event))
    return event->accept();
  CPropertyPage::keyPressEvent(event);
}

BOOL CNvxPropPage::OnHelpInfo(const HELPINFO* info) {
  CNvxPropSheet* sheet = GetSafeParentNvxPropSheet();
  if (!sheet) return FALSE;
  if (ui::isKeyDown(VK_SHIFT)) sheet->HelpState(TRUE);
  // The popup needs a context id, a window as the subject and the help state; if one is missing,
  // the page's own topic is shown.
  if (info && info->dwContextId && info->iContextType == HELPINFO_WINDOW && sheet->HelpState())
    NvxGetHelpApp().ShowHelp(static_cast<DWORD>(info->dwContextId), HELP_CONTEXTPOPUP);
  else
    NvxGetHelpApp().ShowHelp(m_nIDHelp + HID_BASE_RESOURCE, HELP_CONTEXT);
  // The help state serves one request, so the next F1 gives the page's topic again.
  sheet->HelpState(FALSE);
  return TRUE;
}

void CNvxPropPage::OnTimer(WPARAM id) {
  if (id != kTooltipTimerId) return;
  // The timer would repeat; stopping it at its first tick makes it a one-shot.
  NvxKillClockTimer(m_wndPage.GetSafeHwnd(), kTooltipTimerId);
  HideTooltip();
}

LRESULT CNvxPropPage::CPageWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Id 0 is WM_NULL: without the second test an unset message id would let a null message start
  // the post-initialisation.
  if (message == WM_NVX_POST_INITDIALOG && message != 0) {
    m_pPage->OnPostInitDialog();
    return 0;
  }
  switch (message) {
    case WM_COMMAND: return m_pPage->OnCommand(wParam, lParam);
    case WM_HELP: return m_pPage->OnHelpInfo(reinterpret_cast<const HELPINFO*>(lParam));
    case WM_KEYDOWN:
      if (wParam == VK_F1) {
        HELPINFO info;
        QWidget* focus = widget() ? widget()->focusWidget() : nullptr;
        info.hItemHandle = focus ? ui::windowHandle(focus) : nullptr;
        info.iCtrlId = info.hItemHandle ? ui::GetDlgCtrlID(info.hItemHandle) : 0;
        return m_pPage->OnHelpInfo(&info);
      }
      break;
    case WM_TIMER:
      if (wParam == kTooltipTimerId) {
        m_pPage->OnTimer(wParam);
        return 0;
      }
      break;
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

CNvxPropPageCV::CNvxPropPageCV(UINT templateId, UINT captionId)
    : CNvxPropPage(templateId, captionId), CNvxInputControlContainer(PageWnd()) {}

// The controls are unhooked here because m_wndPage, the window object the container was given,
// belongs to the base class and is destroyed after this body.
CNvxPropPageCV::~CNvxPropPageCV() { UnhookAllDlgCtrls(); }

CNvxPropSheetCV* CNvxPropPageCV::GetSafeParentNvxPropSheetCV() const {
  return dynamic_cast<CNvxPropSheetCV*>(Sheet());
}

bool CNvxPropPageCV::OnInitDialog() {
  CNvxPropPage::OnInitDialog();
  // On a later run the page has new controls, so the hooks of the previous run are removed before
  // the container is hooked again.
  if (m_bContainerHooked) UnhookAllDlgCtrls();
  else m_bContainerHooked = TRUE;
  HookContainer();
  return true;
}

CNvxDialogCV* CNvxPropPageCV::GetSafeCurrentChildNvxDialogCV() const {
  if (m_nExchangeId == static_cast<UINT>(-1)) return nullptr;
  return dynamic_cast<CNvxDialogCV*>(CurrentChildDialog());
}

// Collected afresh for each check, so a child dialog switched in since the last one is included.
std::vector<CNvxInputControlContainer*> CNvxPropPageCV::ChainedContainers() const {
  return NvxChainedContainers(GetSafeCurrentChildNvxDialogCV(), TemplateArea());
}

CWnd* CNvxPropPageCV::ValidateAllDlgCtrls(int mode, int command, unsigned long& errorId, CString& message) {
  // The first invalid control ends the search, and errorId and message are then those of that
  // control.
  if (CWnd* invalid = CNvxInputControlContainer::ValidateAllDlgCtrls(mode, command, errorId, message)) return invalid;
  return NvxChainValidate(ChainedContainers(), mode, command, errorId, message);
}

CWnd* CNvxPropPageCV::GetFirstEmptyDlgItem(unsigned long& errorId) {
  if (CWnd* empty = CNvxInputControlContainer::GetFirstEmptyDlgItem(errorId)) return empty;
  return NvxChainFirstEmpty(ChainedContainers(), errorId);
}

int CNvxPropPageCV::FocusIsBlocked() {
  if (!IsWindowCreated()) return 0;
  if (CNvxInputControlContainer::FocusIsBlocked()) return 1;
  return NvxChainFocusBlocked(ChainedContainers());
}

int CNvxPropPageCV::OnDlgItemGainFocus(HWND control) {
  // Here 0 is the refusal, the reverse of FocusIsBlocked, so the chain is asked only after the
  // page's own container agrees.
  if (!CNvxInputControlContainer::OnDlgItemGainFocus(control)) return 0;
  return NvxChainGainFocus(ChainedContainers(), control);
}

void CNvxPropPageCV::RecomputeEmptyFields() {
  unsigned long errorId = 0;
  SetHasEmptyFields(GetFirstEmptyDlgItem(errorId) ? 1 : 0);
}

void CNvxPropPageCV::OnPostInitDialog() {
  if (m_bHookAllDlgCtrls) HookAllDlgCtrls(nullptr);
  RecomputeEmptyFields();
}

BOOL CNvxPropPageCV::OnEnableOkButton(BOOL quiet) {
  CNvxPropSheetCV* sheet = GetSafeParentNvxPropSheetCV();
  if (HasEmptyFields()) {
    if (quiet) return FALSE;
    // The page comes to the front before the text and the focus are set, since the field has to be
    // visible for both.
    if (sheet && sheet->GetActivePage() != this) sheet->SetActivePage(this);
    unsigned long errorId = 0;
    if (CWnd* empty = GetFirstEmptyDlgItem(errorId)) {
      ShowTextAt(empty->GetSafeHwnd(), NvxFieldMustNotBeEmptyText());
      if (QWidget* widget = empty->widget()) widget->setFocus(Qt::OtherFocusReason);
    }
    return FALSE;
  }
  if (quiet) return OnChildDialogEnableOk(TRUE);
  // The child is asked quietly first, so the page is not brought forward without need. Only after
  // a refusal is it asked again with quiet FALSE, to explain itself on the page now in front.
  if (OnChildDialogEnableOk(TRUE)) return TRUE;
  if (sheet) sheet->SetActivePage(this);
  return OnChildDialogEnableOk(FALSE);
}

BOOL CNvxPropPageCV::SwitchChildDialog(UINT number, BOOL byId) {
  if (!CNvxPropPage::SwitchChildDialog(number, byId)) return FALSE;
  RecheckEmptyFields();
  return TRUE;
}

// The page's own state is updated first; the send then returns only when the sheet has handled the
// change.
void CNvxPropPageCV::OnDlgCtrlEmptyChanged(UINT id, int emptyInvalid) {
  CNvxInputControlContainer::OnDlgCtrlEmptyChanged(id, emptyInvalid);
  if (CNvxPropSheetCV* sheet = GetSafeParentNvxPropSheetCV())
    ui::SendMessage(sheet->SheetWnd()->GetSafeHwnd(), WM_NVX_INPUT_CONTROL_EMPTY_CHANGED, id, emptyInvalid);
}

void CNvxPropPageCV::OnEmptyFieldsChanged(int) { EnableOkButton(); }

void CNvxPropPageCV::ShowTextAt(HWND window, const CString& text) {
  QWidget* widget = ui::widgetFromHandle(window);
  if (!widget) return;
  // The tooltip is placed in screen coordinates: a control at (200, 100) with height 20 gets it at
  // (200, 120).
  const QPoint corner = widget->mapToGlobal(QPoint(0, widget->height()));
  ShowToolTipLeftTop(text, corner.x(), corner.y(), kValidationTextMs);
}

void CNvxPropPageCV::OnShowValidationText(HWND window, UINT, unsigned long, CString* message) {
  if (message && !message->empty()) ShowTextAt(window, *message);
}

void CNvxPropPageCV::OnHideValidationText() { HideTooltip(); }

CNvxInputControlContainer* CNvxPropPageCV::GetActiveContainer() {
  // The qualified call runs the container's own version on the sheet without virtual dispatch.
  // SetActiveContainer must use the same place, or pages would read another container than the one
  // set.
  if (CNvxPropSheetCV* sheet = GetSafeParentNvxPropSheetCV()) return sheet->CNvxInputControlContainer::GetActiveContainer();
  return CNvxInputControlContainer::GetActiveContainer();
}

void CNvxPropPageCV::SetActiveContainer(CNvxInputControlContainer* container) {
  if (CNvxPropSheetCV* sheet = GetSafeParentNvxPropSheetCV())
    return sheet->CNvxInputControlContainer::SetActiveContainer(container);
  CNvxInputControlContainer::SetActiveContainer(container);
}
