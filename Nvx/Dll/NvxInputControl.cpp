/*
 * Gives validated input controls their common behaviour: neutral value accessors, the attributes
 * that decide whether an empty field is an error, and the message traffic with the container.
 * Requests arrive through the subclassed window procedure and end in Validate or ValidateEmpty,
 * which both consult ValidateIgnore first. Reports travel the other way, sent to the window that
 * GetContainerHwnd finds. HookControl needs an existing window, because it installs the hook and
 * records the parent as the container.
 */
#include "Nvx/Dll/NvxInputControl.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/dialogs/NvxInlineControlContainer.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Window.h"

#include <QFontMetrics>
#include <QWidget>

LRESULT CNvxInputControl::CNvxSubclassControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pInputControl && message == WM_NVX_INPUT_CONTROL_VALIDATE)
    return m_pInputControl->Validate(reinterpret_cast<CString*>(wParam));
  if (m_pInputControl && message == WM_NVX_INPUT_CONTROL_VALIDATE_EMPTY) return m_pInputControl->ValidateEmpty();
  return CNvxSubclassWnd::WindowProc(message, wParam, lParam);
}

// Counts the open notify scopes per window; the one map is shared by the controls of the whole
// process.
std::map<HWND, unsigned>& CNvxInputControl::MapHwnd2RefCount() {
  static std::map<HWND, unsigned> counts;
  return counts;
}

CNvxInputControl::CNvxNotifyEmptyChanged::CNvxNotifyEmptyChanged(CNvxInputControl* control)
    : m_pInputControl(control), m_hWnd(nullptr), m_bValidateEmpty(0) {
  if (!m_pInputControl) return;
  CWnd* window = m_pInputControl->GetSafeWnd();
  m_hWnd = window ? window->GetSafeHwnd() : nullptr;
  // The snapshot is taken before the caller changes anything, otherwise the destructor would have
  // no old state to compare with.
  m_bValidateEmpty = m_pInputControl->ValidateEmpty();
  if (m_hWnd) ++MapHwnd2RefCount()[m_hWnd];
}

CNvxInputControl::CNvxNotifyEmptyChanged::~CNvxNotifyEmptyChanged() {
  auto& counts = MapHwnd2RefCount();
  if (m_hWnd) {
    auto found = counts.find(m_hWnd);
    // Two nested scopes run the count through 1, 2, 1, 0: the inner destructor reaches 1 and stays
    // silent, the outer one reaches 0, compares with its own earlier snapshot and drops the entry.
    if (found != counts.end() && --found->second == 0) {
      if (m_pInputControl->ValidateEmpty() != m_bValidateEmpty) m_pInputControl->OnEmptyChanged();
      counts.erase(m_hWnd);
    }
  }
  m_pInputControl = nullptr;
  m_hWnd = nullptr;
}

CNvxInputControl::CNvxKeepChangedByUserStatus::CNvxKeepChangedByUserStatus(CNvxInputControl* control)
    : m_pInputControl(control), m_bChangedByUser(control ? control->GetChangedByUser() : 0) {}

CNvxInputControl::CNvxKeepChangedByUserStatus::~CNvxKeepChangedByUserStatus() {
  if (m_pInputControl) m_pInputControl->SetChangedByUser(m_bChangedByUser);
}

CNvxInputControl::CNvxInputControl() : m_SubclassControl(this) {}

CNvxInputControl::~CNvxInputControl() {
  m_SubclassControl.UnhookWindow();
  m_pContainer = nullptr;
  m_hWndContainer = nullptr;
}

int CNvxInputControl::ResetAttributes() {
  if (m_SubclassControl.IsHooked()) return 0;
  m_bEmptyAllowed = 0;
  m_bReadOnlyMode = 0;
  return 1;
}

int CNvxInputControl::SetupInlineRect(CRect&, CRect&, HFONT, unsigned long) { return 0; }
int CNvxInputControl::CreateInline(unsigned long, const CRect&, CWnd*, unsigned int, HFONT) { return 0; }

void CNvxInputControl::HookControl() {
  CWnd* window = GetSafeWnd();
  if (!window || !window->GetSafeHwnd()) return;
  m_SubclassControl.HookWindow(window->GetSafeHwnd());
  // The parent is kept both as a handle and as an object. FromHandlePermanent gives null for a
  // window without a permanent CWnd, and then the handle alone serves GetContainerHwnd.
  m_hWndContainer = platform::ui::GetParent(window->GetSafeHwnd());
  m_pContainer = CWnd::FromHandlePermanent(m_hWndContainer);
}

void CNvxInputControl::UnhookControl() { m_SubclassControl.UnhookWindow(); }

CString CNvxInputControl::GetRawString() { return {}; }
CString CNvxInputControl::GetString() { return {}; }

CString CNvxInputControl::GetStringTrimmed() {
  CString text = GetString();
  const char* blanks = " \t\r\n\v\f";
  // For " ab \n" the first kept character is at 1 and the last at 2, so 2 - 1 + 1 = 2 characters
  // remain; text made of blanks alone gives an empty string.
  const auto first = text.find_first_not_of(blanks);
  if (first == CString::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Null counts as the empty string, and the CString overload does the work, so overriding that one
// serves both.
int CNvxInputControl::SetString(const char* text) { return SetString(CString(text ? text : "")); }
int CNvxInputControl::SetString(const CString&) { return 0; }
short CNvxInputControl::GetShort() { return 0; }
int CNvxInputControl::SetShort(short) { return 0; }
unsigned short CNvxInputControl::GetUshort() { return 0; }
int CNvxInputControl::SetUshort(unsigned short) { return 0; }
long CNvxInputControl::GetLong() { return 0; }
int CNvxInputControl::SetLong(long) { return 0; }
unsigned long CNvxInputControl::GetUlong() { return 0; }
int CNvxInputControl::SetUlong(unsigned long) { return 0; }
int CNvxInputControl::GetInt() { return 0; }
int CNvxInputControl::SetInt(int) { return 0; }
unsigned int CNvxInputControl::GetUint() { return 0; }
int CNvxInputControl::SetUint(unsigned int) { return 0; }
float CNvxInputControl::GetFloat() { return 0.0f; }
int CNvxInputControl::SetFloat(float) { return 0; }
double CNvxInputControl::GetDouble() { return 0.0; }
int CNvxInputControl::SetDouble(double) { return 0; }

int CNvxInputControl::SetEmptyAllowed(int allowed) {
  if (allowed != m_bEmptyAllowed) {
    // The braces end the scope right after the assignment, and its destructor then validates
    // again. For an empty, visible, writable control a change from 0 to 1 turns ValidateEmpty from
    // 1 to 0, which is reported.
    CNvxNotifyEmptyChanged notify(this);
    m_bEmptyAllowed = allowed;
  }
  return 1;
}

int CNvxInputControl::SetReadOnlyMode(int readOnly) {
  if (readOnly != m_bReadOnlyMode) {
    // Read-only mode makes ValidateIgnore answer 1, so a required empty field stops counting as an
    // error; the scope notices that change as well.
    CNvxNotifyEmptyChanged notify(this);
    m_bReadOnlyMode = readOnly;
  }
  return 1;
}

void CNvxInputControl::SetContainer(CWnd* container) {
  m_pContainer = container;
  m_hWndContainer = container ? container->GetSafeHwnd() : nullptr;
}

HWND CNvxInputControl::GetContainerHwnd() const {
  // The object's current handle comes first; the stored handle is used only while it still names a
  // window.
  if (m_pContainer && m_pContainer->GetSafeHwnd()) return m_pContainer->GetSafeHwnd();
  return platform::ui::IsWindow(m_hWndContainer) ? m_hWndContainer : nullptr;
}

int CNvxInputControl::OnValidateEmpty() { return (IsEmpty() && !GetEmptyAllowed()) ? 1 : 0; }

int CNvxInputControl::ValidateIgnore() {
  if (m_bReadOnlyMode) return 1;
  CWnd* window = GetSafeWnd();
  QWidget* widget = window ? window->widget() : nullptr;
  // isHidden concerns the widget itself: a child that is invisible only because its parent is not
  // shown yet is still validated.
  if (!widget || widget->isHidden()) return 1;
  return 0;
}

CNvxInputControl::eState CNvxInputControl::Validate(CString* message) {
  if (ValidateIgnore()) return eStateValid;
  return OnValidate(message);
}

int CNvxInputControl::ValidateEmpty() {
  if (ValidateIgnore()) return 0;
  return OnValidateEmpty();
}

LRESULT CNvxInputControl::sendToContainer(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND container = GetContainerHwnd();
  if (!container) return 0;
  return platform::ui::SendMessage(container, message, wParam, lParam);
}

void CNvxInputControl::OnEmptyChanged() {
  CWnd* window = GetSafeWnd();
  const WPARAM id = window ? static_cast<WPARAM>(window->GetDlgCtrlID()) : 0;
  // The state is asked for again here, so the container receives the value after the change, along
  // with the control's id.
  sendToContainer(WM_NVX_INPUT_CONTROL_EMPTY_CHANGED, id, ValidateEmpty());
}

namespace {
WPARAM handleOf(CWnd* window) { return reinterpret_cast<WPARAM>(window ? window->GetSafeHwnd() : nullptr); }
}  // namespace

void CNvxInputControl::OnDlgCtrlChildAdded(HWND child) {
  sendToContainer(WM_NVX_INPUT_CONTROL_CHILD_ADDED, handleOf(GetSafeWnd()), reinterpret_cast<LPARAM>(child));
}

void CNvxInputControl::OnHookDlgCtrl(HWND window) {
  sendToContainer(WM_NVX_INPUT_CONTROL_HOOK_DLG_CTRL, handleOf(GetSafeWnd()), reinterpret_cast<LPARAM>(window));
}

void CNvxInputControl::OnUnhookDlgCtrl(HWND window) {
  sendToContainer(WM_NVX_INPUT_CONTROL_UNHOOK_DLG_CTRL, handleOf(GetSafeWnd()), reinterpret_cast<LPARAM>(window));
}

void CNvxInputControl::GetInlineDimensions(long& height, long& width, long& itemHeight, HFONT font,
                                           const CString& text) {
  const QFontMetrics metrics(font ? font->font : QFont());
  // The text is converted from GBK first, because the width must be measured over characters, not
  // bytes.
  const QString shown = platform::text::fromGbk(text);
  height = metrics.height() + 4;
  itemHeight = height;
  width = metrics.horizontalAdvance(shown);
}

long CNvxInputControl::GetInlineMoveUp(long available, long needed) {
  // The halved shortfall is rounded up: 10 available and 15 needed give (5 + 1) / 2 = 3.
  return available < needed ? (needed - available + 1) / 2 : 0;
}

// Marks the in-place editing popup the control sits in (nothing for other containers).
void CNvxInputControl::SetInlineControlContainerDialogBoxPending(int pending) {
  NvxSetInlineDialogBoxPending(GetContainerHwnd(), pending);
}
