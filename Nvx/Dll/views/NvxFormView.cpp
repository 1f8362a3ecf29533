#include "Nvx/Dll/views/NvxFormView.h"

#include "Nvx/Dll/views/NvxFormTemplateStyle.h"
#include "Nvx/Dll/views/NvxViewParents.h"
#include "Nvx/Dll/views/NvxViewWindowHook.h"

IMPLEMENT_DYNAMIC(CNvxFormView, CObject)

namespace {

constexpr int kApplyId = 12321;

}  // namespace

CNvxFormView::CNvxFormView(HINSTANCE hInstance, UINT nIDTemplate, QWidget* parent)
    : CFormView(nIDTemplate, parent),
      CNvxViewExtensions(this),
      m_hInstance(hInstance),
      m_pHook(std::make_unique<CNvxViewWindowHook>(
          this, [this](UINT m, WPARAM w, LPARAM l) { return WindowProc(m, w, l); })) {}

CNvxFormView::~CNvxFormView() {
  if (auto* document = dynamic_cast<CNvxDocument*>(GetDocument())) {
    document->RemoveView(this);
    SetDocument(nullptr);
  }
  m_hInstance = nullptr;
  m_pHook.reset();
}

BOOL CNvxFormView::Create(HINSTANCE hInstance, DWORD dwStyle, const RECT& rect, QWidget* pParentWnd, UINT nID) {
  if (dwStyle == 0) dwStyle = WS_CHILD | WS_VISIBLE | 0x00800000;
  const std::vector<std::uint8_t>* bytes =
      hInstance ? hInstance->findResource(platform::ui::ResourceType::Dialog, GetTemplateId()) : nullptr;
  if (!bytes) return FALSE;
  std::vector<std::uint8_t> copy = *bytes;
  if (!NvxFixFormViewTemplate(copy, NvxIsDialogWindow(pParentWnd))) return FALSE;
  if (!CreateControls(reinterpret_cast<const DLGTEMPLATE*>(copy.data()), static_cast<DWORD>(copy.size()))) return FALSE;
  setParent(pParentWnd);
  platform::ui::SetDlgCtrlID(platform::ui::windowHandle(this), static_cast<int>(nID));
  setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  if (dwStyle & WS_VISIBLE) show();
  return TRUE;
}

BOOL CNvxFormView::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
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
  if (INvxDialogHost* host = NvxDialogHostOf(GetDirectParentDialog())) return host->EnableOkButton();
  const BOOL state = OnEnableOkButton(TRUE);
  for (int id : {1, kApplyId})
    if (QWidget* button = GetDlgItem(id)) button->setEnabled(state);
  return state;
}

LRESULT CNvxFormView::Default() { return m_pHook->PassOn(); }

LRESULT CNvxFormView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEACTIVATE) {
    if (ActivateInFrame(reinterpret_cast<HWND>(wParam))) return MA_ACTIVATE;
    // No focus step here, unlike the plain view.
    return Default();
  }
  return ProtocolWindowProc(message, wParam, lParam, [this] { return Default(); });
}
