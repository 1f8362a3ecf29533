/*
 * Runs a template dialog either modally, in an event loop of its own, or modelessly, and adds
 * help, tooltips, change hooks and inherited shortcuts. DoModal and the Create functions fetch the
 * template from the module by number and build the window; OnInitDialog then prepares the extras
 * and posts a message that leads to OnPostInitDialog. A modal dialog ends through done, which
 * releases the loop, a modeless one by destroying its window. Child dialogs hand help and the OK
 * button state to their parent.
 */
#include "Nvx/Dll/dialogs/NvxDialog.h"

#include "platform/ui/DialogOwner.h"

#include "Nvx/Dll/NvxClockTimer.h"
#include "Nvx/Dll/NvxHelpApp.h"
#include "Nvx/Dll/NvxMessages.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/Window.h"
#include "platform/ui/winapi/InputState.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMoveEvent>

IMPLEMENT_DYNCREATE(CNvxDialog, CObject)

namespace {

constexpr int kApplyNow = 0x3021;  // ID_APPLY_NOW

}  // namespace

CNvxDialog::CNvxDialog() : CNvxTemplateDialog(0, nullptr), CNvxDialogExtensions(static_cast<CDialog*>(this)) {}

CNvxDialog::CNvxDialog(UINT templateId, QWidget* parent)
    : CNvxTemplateDialog(templateId, parent), CNvxDialogExtensions(static_cast<CDialog*>(this)),
      m_nTemplateId(templateId) {}

CNvxDialog::CNvxDialog(const CString& templateName, QWidget* parent)
    : CNvxTemplateDialog(0, parent), CNvxDialogExtensions(static_cast<CDialog*>(this)),
      m_strTemplateName(templateName) {}

CNvxDialog::~CNvxDialog() { m_pAccelInherited = nullptr; }

int CNvxDialog::DoModal(HINSTANCE module) {
  m_bModeless = FALSE;
  if (!m_nTemplateId || !module) return -1;
  const std::vector<std::uint8_t>* bytes = module->findResource(platform::ui::ResourceType::Dialog, m_nTemplateId);
  if (!bytes) return -1;
  int result = -1;
  // Reset before the window is built, because initialisation may already call done. The loop is
  // then skipped, as nothing would be left to end it.
  m_bEnded = FALSE;
  try {
    platform::ui::OwnDialog(*this);
    setWindowModality(Qt::ApplicationModal);
    if (CreateFromTemplate(*bytes, parentWidget(), module)) {
      result = 0;
      if (!m_bEnded) {
        QEventLoop loop;
        // Lets done reach the loop. The loop is a local object, so the pointer must be cleared on
        // every way out, also in the handler below.
        m_pModalLoop = &loop;
        loop.exec(QEventLoop::DialogExec);
        m_pModalLoop = nullptr;
      }
      result = this->result();
    }
  } catch (...) {
    m_pModalLoop = nullptr;
    result = -1;
  }
  // Reached after success, failed creation and exceptions alike. The result has been read by now,
  // and the modality is reset so that it does not stick to the object.
  hide();
  DestroyDialogWindow();
  setWindowModality(Qt::NonModal);
  return result;
}

BOOL CNvxDialog::Create(HINSTANCE module, const char* templateName, QWidget* parent) {
  m_bModeless = TRUE;
  m_strTemplateName = templateName ? templateName : "";
  return CreateModeless(module, parent);
}

BOOL CNvxDialog::Create(HINSTANCE module, UINT templateId, QWidget* parent) {
  m_bModeless = TRUE;
  m_nTemplateId = templateId;
  // A help id set earlier is kept. Otherwise the template number is used, and OnInitDialog then no
  // longer falls back to the template's own help id.
  if (!m_nIDHelp) m_nIDHelp = templateId;
  return CreateModeless(module, parent);
}

BOOL CNvxDialog::Create(HINSTANCE module, QWidget* parent) {
  m_bModeless = TRUE;
  if (!m_nTemplateId && m_strTemplateName.empty()) return -1;
  return CreateModeless(module, parent);
}

BOOL CNvxDialog::CreateModeless(HINSTANCE module, QWidget* parent) {
  // Templates are kept by number; a template named by text is found in no module.
  if (!module || !m_nTemplateId) return FALSE;
  const std::vector<std::uint8_t>* bytes = module->findResource(platform::ui::ResourceType::Dialog, m_nTemplateId);
  if (!bytes) return FALSE;
  setWindowModality(Qt::NonModal);
  m_bEnded = FALSE;
  return CreateFromTemplate(*bytes, parent, module);
}

bool CNvxDialog::OnInitDialog() {
  CNvxTemplateDialog::OnInitDialog();
  // The shortcuts of the program's main window, for UseInheritedAccelerators.
  if (platform::ui::Application* application = platform::ui::Application::Instance())
    m_pAccelInherited = application->GetMainWnd();
  if (!m_nIDHelp) m_nIDHelp = TemplateHelpId();
  CreateTooltip();
  InitChildDialogs(m_bMoveToExchangeRect);
  // Until this is set, moveEvent leaves the tooltip alone, so moves during creation do not touch
  // it.
  m_bInitDialogDone = TRUE;
  // Posted, not sent: the hook runs only after this function and a derived override that called it
  // have returned.
  platform::ui::PostMessage(GetSafeHwnd(), WM_NVX_POST_INITDIALOG, 0, 0);
  return true;
}

void CNvxDialog::done(int result) {
  // The flag covers an end before DoModal has a loop. The loop is released last, so the base class
  // has finished when DoModal goes on to read the result.
  m_bEnded = TRUE;
  CNvxTemplateDialog::done(result);
  if (m_pModalLoop) m_pModalLoop->exit(result);
}

void CNvxDialog::OnOK() {
  if (!m_bModeless) return CNvxTemplateDialog::OnOK();
  // A failed transfer keeps the modeless dialog open; OnCancel closes it without transferring the
  // data.
  if (!UpdateData(true)) return;
  DestroyDialogWindow();
}

void CNvxDialog::OnCancel() {
  if (!m_bModeless) return CNvxTemplateDialog::OnCancel();
  DestroyDialogWindow();
}

void CNvxDialog::OnDestroy() {
  HWND window = GetSafeHwnd();
  NvxKillClockTimer(window, kTooltipTimerId);
  HideTooltip();
  m_bInitDialogDone = FALSE;
  // The object goes once control is back in the event loop.
  if (m_bModeless && m_bAutoDelete) deleteLater();
}

BOOL CNvxDialog::EnableOkButton() {
  // A child dialog leaves the verdict to its parent, whose OnEnableOkButton asks the child dialogs
  // as well.
  if (IsChildDialog()) return EnableParentDialogOkButton();
  const BOOL verdict = OnEnableOkButton(TRUE);
  for (const int id : {int{platform::ui::IDOK}, kApplyNow})
    if (QWidget* button = GetDlgItem(id)) button->setEnabled(verdict != FALSE);
  return verdict;
}

BOOL CNvxDialog::OnEnableOkButton(BOOL quiet) {
  if (!OnChildDialogEnableOk(quiet)) return FALSE;
  return NvxFormViewsEnableOk(this, quiet);
}

BOOL CNvxDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // The base class is called directly, since this object's WindowProc would lead straight back
  // here. The change hooks run after it whether or not it handled the command, and they do not
  // affect the return value.
  const BOOL handled = CNvxTemplateDialog::WindowProc(WM_COMMAND, wParam, lParam) != 0;
  switch (NvxChangeNotificationOf(wParam, lParam)) {
    case NvxChangeNotification::ComboSelection: OnComboBoxSelChange(id); break;
    case NvxChangeNotification::ComboEdit: OnComboBoxEditChange(id); break;
    case NvxChangeNotification::ListSelection: OnListBoxSelChange(id); break;
    case NvxChangeNotification::None: break;
  }
  return handled;
}

void CNvxDialog::OnNcLButtonDown(UINT hitTest, CPoint) {
  // A press on the help button arms the help state, and a press elsewhere in the frame disarms it.
  // For a child dialog the host holds that state.
  const BOOL help = hitTest == static_cast<UINT>(HTHELP);
  if (IsChildDialog()) {
    if (INvxDialogHost* host = NvxDialogHostOf(parentWidget())) host->SetHelpStateFromChild(help);
    return;
  }
  m_bHelpState = help;
}

BOOL CNvxDialog::OnHelpInfo(const HELPINFO* info) {
  if (IsChildDialog() && parentWidget()) {
    return static_cast<BOOL>(platform::ui::SendMessage(platform::ui::windowHandle(parentWidget()), WM_HELP, 0,
                                                       reinterpret_cast<LPARAM>(info)));
  }
  if (platform::ui::isKeyDown(VK_SHIFT)) m_bHelpState = TRUE;
  // The popup needs a context id, a window as source and the help state, armed by the help button
  // or Shift. Otherwise the topic of the whole dialog is shown.
  if (info && info->dwContextId && info->iContextType == HELPINFO_WINDOW && m_bHelpState)
    NvxGetHelpApp().ShowHelp(static_cast<DWORD>(info->dwContextId), HELP_CONTEXTPOPUP);
  else
    NvxGetHelpApp().ShowHelp(m_nIDHelp + HID_BASE_RESOURCE, HELP_CONTEXT);
  // The state serves one request; the next popup has to be armed again.
  m_bHelpState = FALSE;
  return TRUE;
}

void CNvxDialog::OnTimer(WPARAM id) {
  if (id != kTooltipTimerId) return;
  // The timer would repeat, so it is stopped at its first tick.
  NvxKillClockTimer(GetSafeHwnd(), kTooltipTimerId);
  HideTooltip();
}

void CNvxDialog::moveEvent(QMoveEvent* event) {
  if (m_bInitDialogDone) HideTooltip();
  CNvxTemplateDialog::moveEvent(event);
}

BOOL CNvxDialog::TranslateInheritedAccelerator(const QKeyEvent& key) {
  if (!m_bUseInheritedAccelerators) return FALSE;
  return NvxTranslateInheritedAccelerator(m_pAccelInherited, key);
}

void CNvxDialog::keyPressEvent(QKeyEvent* event) {
  // Inherited shortcuts come first: a key they take is accepted and does not reach the dialog's
  // own key handling.
  if (TranslateInheritedAccelerator(*event)) return event->accept();
  CNvxTemplateDialog::keyPressEvent(event);
}

LRESULT CNvxDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NVX_POST_INITDIALOG && message != 0) {
    // The message was queued, so the window may be gone by the time it arrives; the hook is then
    // skipped.
    if (IsDialogWindow()) OnPostInitDialog();
    return 0;
  }
  switch (message) {
    case WM_COMMAND: return OnCommand(wParam, lParam);
    case WM_NCLBUTTONDOWN:
      OnNcLButtonDown(static_cast<UINT>(wParam), CPoint());
      return Default();
    case WM_TIMER:
      if (wParam == kTooltipTimerId) {
        OnTimer(wParam);
        return 0;
      }
      return Default();
    case WM_HELP: return OnHelpInfo(reinterpret_cast<const HELPINFO*>(lParam));
    case WM_KEYDOWN: {
      if (wParam == VK_F1) {
        // F1 is turned into a help request for the control with the focus and then follows the
        // same path as WM_HELP.
        HELPINFO info;
        QWidget* focus = focusWidget();
        info.hItemHandle = focus ? platform::ui::windowHandle(focus) : nullptr;
        info.iCtrlId = info.hItemHandle ? platform::ui::GetDlgCtrlID(info.hItemHandle) : 0;
        return OnHelpInfo(&info);
      }
      return Default();
    }
    case WM_DESTROY: {
      // Read before OnDestroy runs. An object that deletes itself is only queued for deletion
      // there, so returning through this function is still valid, but the default handling is left
      // out.
      const BOOL deletes = m_bModeless && m_bAutoDelete;
      OnDestroy();
      return deletes ? 0 : Default();
    }
    default: return CNvxTemplateDialog::WindowProc(message, wParam, lParam);
  }
}
