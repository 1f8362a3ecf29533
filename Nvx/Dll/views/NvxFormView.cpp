/*
 * Builds a form from a patched copy of a dialog template and turns the Qt signals of its controls
 * into WM_COMMAND messages sent to the form's own window. The window hook brings messages to
 * WindowProc, which gives commands to OnCommand for click dispatch and change hooks. Mouse
 * activation is treated here too, and the other messages go to the shared view protocol with
 * Default as the way on.
 */
#include "Nvx/Dll/views/NvxFormView.h"

#include "Nvx/Dll/dialogs/NvxDlgInit.h"
#include "Nvx/Dll/views/NvxFormTemplateStyle.h"
#include "Nvx/Dll/views/NvxViewParents.h"
#include "Nvx/Dll/views/NvxViewWindowHook.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

IMPLEMENT_DYNAMIC(CNvxFormView, CObject)

namespace {

constexpr int kApplyId = 12321;
constexpr WORD kButtonClicked = 0;
constexpr WORD kSelectionChange = 1;
constexpr WORD kEditChange = 5;

}  // namespace

// The hook's callback captures this object and calls the virtual WindowProc, so an override in a
// derived class gets the messages once that class is constructed.
CNvxFormView::CNvxFormView(HINSTANCE hInstance, UINT nIDTemplate, QWidget* parent)
    : CFormView(nIDTemplate, parent),
      CNvxViewExtensions(this),
      m_hInstance(hInstance),
      m_pHook(std::make_unique<CNvxViewWindowHook>(
          this, [this](UINT m, WPARAM w, LPARAM l) { return WindowProc(m, w, l); })) {}

CNvxFormView::~CNvxFormView() {
  // The document must drop its entry for this view before the view is gone; the view's own pointer
  // is cleared only after that.
  if (auto* document = dynamic_cast<CNvxDocument*>(GetDocument())) {
    document->RemoveView(this);
    SetDocument(nullptr);
  }
  m_hInstance = nullptr;
  m_pHook.reset();
}

BOOL CNvxFormView::Create(HINSTANCE hInstance, DWORD dwStyle, const RECT& rect, QWidget* pParentWnd, UINT nID) {
  // Of this style only WS_VISIBLE is used below, so passing 0 gives a form that is shown.
  if (dwStyle == 0) dwStyle = WS_CHILD | WS_VISIBLE | 0x00800000;
  const std::vector<std::uint8_t>* bytes =
      hInstance ? hInstance->findResource(platform::ui::ResourceType::Dialog, GetTemplateId()) : nullptr;
  if (!bytes) return FALSE;
  // The resource bytes are shared and const, and the right style depends on this parent, so each
  // form patches its own copy.
  std::vector<std::uint8_t> copy = *bytes;
  if (!NvxFixFormViewTemplate(copy, NvxIsDialogWindow(pParentWnd))) return FALSE;
  if (!CreateControls(reinterpret_cast<const DLGTEMPLATE*>(copy.data()), static_cast<DWORD>(copy.size()))) return FALSE;
  // The initial entries go in before the form listens to its controls: adding them is no
  // user's change.
  if (!ExecuteDlgInit(hInstance, GetTemplateId())) return FALSE;
  // Qt's setParent hides the widget, so the show() below has to come after it.
  setParent(pParentWnd);
  ConnectChangeNotifications();
  platform::ui::SetDlgCtrlID(platform::ui::windowHandle(this), static_cast<int>(nID));
  setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  if (dwStyle & WS_VISIBLE) show();
  return TRUE;
}

BOOL CNvxFormView::ExecuteDlgInit(HINSTANCE hInstance, UINT nIDResource) {
  return NvxExecuteDlgInit(hInstance, nIDResource, Controls());
}

BOOL CNvxFormView::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  // The qualified call is essential: an unqualified DispatchCmdMsg would reach this class's
  // override, which calls OnCmdMsg again without end.
  return CNvxViewExtensions::DispatchCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CNvxFormView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  InitialUpdateDone();
}

void CNvxFormView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
  ActivationChanged(bActivate, pActivateView);
}

BOOL CNvxFormView::EnableOkButton() {
  // A host's decision is final here, and the form's own buttons are then left untouched.
  if (INvxDialogHost* host = NvxDialogHostOf(GetDirectParentDialog())) return host->EnableOkButton();
  // TRUE asks for the verdict only, so an override should not show messages or move the focus for
  // it.
  const BOOL state = OnEnableOkButton(TRUE);
  for (int id : {1, kApplyId})
    if (QWidget* button = GetDlgItem(id)) button->setEnabled(state);
  return state;
}

// Each connection has the form as its context object, so Qt drops it when the form is destroyed
// and no lambda outlives the window it sends to.
void CNvxFormView::ConnectChangeNotifications() {
  const HWND form = platform::ui::windowHandle(this);
  for (const auto& [id, control] : Controls().all()) {
    if (!control) continue;
    const HWND window = platform::ui::windowHandle(control);
    auto notify = [form, id = id, window](WORD code) {
      // The code goes in the high word and the id in the low one: id 1001 with code 1 is sent as
      // 0x000103E9.
      platform::ui::SendMessage(form, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), code),
                                reinterpret_cast<LPARAM>(window));
    };
    if (auto* combo = qobject_cast<QComboBox*>(control.data())) {
      // Qt emits activated and textEdited for user actions only, so setting the combo box from
      // code sends no notification.
      QObject::connect(combo, &QComboBox::activated, this, [notify] { notify(kSelectionChange); });
      // A combo box that is not editable has no line edit, and so sends selection changes only.
      if (QLineEdit* edit = combo->lineEdit())
        QObject::connect(edit, &QLineEdit::textEdited, this, [notify] { notify(kEditChange); });
    } else if (auto* list = qobject_cast<QListWidget*>(control.data())) {
      QObject::connect(list, &QListWidget::currentRowChanged, this, [notify] { notify(kSelectionChange); });
    } else if (auto* button = qobject_cast<QPushButton*>(control.data())) {
      QObject::connect(button, &QPushButton::clicked, this, [notify] { notify(kButtonClicked); });
    }
  }
}

// The result tells only whether a click was handled. For 0x000103E9 the code is 1, so no command
// is dispatched and FALSE is returned, even when a change hook runs for id 1001.
BOOL CNvxFormView::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD code = HIWORD(wParam);
  const UINT id = LOWORD(wParam);
  const BOOL handled = code == kButtonClicked ? OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) : FALSE;
  // Combo and list boxes both send code 1 for a selection, so the code alone cannot choose the
  // hook.
  switch (NvxChangeNotificationOf(wParam, lParam)) {
    case NvxChangeNotification::ComboSelection: OnComboBoxSelChange(id); break;
    case NvxChangeNotification::ComboEdit: OnComboBoxEditChange(id); break;
    case NvxChangeNotification::ListSelection: OnListBoxSelChange(id); break;
    case NvxChangeNotification::None: break;
  }
  return handled;
}

LRESULT CNvxFormView::Default() { return m_pHook->PassOn(); }

LRESULT CNvxFormView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEACTIVATE) {
    if (ActivateInFrame(reinterpret_cast<HWND>(wParam))) return MA_ACTIVATE;
    // No focus step here, unlike the plain view.
    return Default();
  }
  // Commands end here and never reach Default or the view protocol.
  if (message == WM_COMMAND) return OnCommand(wParam, lParam);
  return ProtocolWindowProc(message, wParam, lParam, [this] { return Default(); });
}
