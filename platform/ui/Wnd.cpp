/*
 * Ties C++ objects to window handles and routes each tied window's messages through the object's
 * virtual WindowProc. attach() puts one shared static procedure in front of the window's own and
 * records the object in a handle map; that procedure looks the object up and calls WindowProc, and
 * DefWindowProc goes on to the saved earlier procedure. The tie ends with UnsubclassWindow or
 * after WM_NCDESTROY. Whether the object made the window or only subclassed it decides what its
 * destructor does.
 */
#include "platform/ui/Wnd.h"

#include "platform/ui/winapi/CurrentMessage.h"

#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QWidget>

#include <map>

IMPLEMENT_DYNCREATE(CWnd, CObject)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

namespace {

// The objects tied to windows; the GUI thread only.
std::map<HWND, CWnd*>& objects() {
  // The map does not own the objects; attach() adds an entry, and UnsubclassWindow or WM_NCDESTROY
  // takes it out.
  static std::map<HWND, CWnd*> byHandle;
  return byHandle;
}

const char* kOwnerDrawProperty = "terrakOwnerDraw";

}  // namespace

CWnd::~CWnd() {
  if (!m_hWnd) return;
  // Derived parts are already destroyed here, so the closing messages reach CWnd's own WindowProc
  // and not an override.
  if (created_) DestroyWindow();
  else UnsubclassWindow();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  auto at = objects().find(hwnd);
  return at == objects().end() ? nullptr : at->second;
}

BOOL CWnd::attach(HWND hwnd) {
  // One object per window and one window per object: a second tie on either side is refused.
  if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
  m_pfnSuper = platform::ui::SetWindowProc(hwnd, &CWnd::objectWindowProc);
  if (!m_pfnSuper) return FALSE;
  m_hWnd = hwnd;
  objects()[hwnd] = this;
  return TRUE;
}

BOOL CWnd::SubclassWindow(HWND hwnd) { return platform::ui::IsWindow(hwnd) ? attach(hwnd) : FALSE; }

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent ? SubclassWindow(platform::ui::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  HWND hwnd = m_hWnd;
  if (!hwnd) return nullptr;
  // Only a procedure still in front can be taken out; one put in front later keeps ours in
  // its chain and the object stays tied until the window goes.
  if (platform::ui::GetWindowProc(hwnd) == &CWnd::objectWindowProc) platform::ui::SetWindowProc(hwnd, m_pfnSuper);
  objects().erase(hwnd);
  m_hWnd = nullptr;
  m_pfnSuper = nullptr;
  // From here on the destructor leaves the window alone, even one the object made; the caller has
  // the handle.
  created_ = false;
  return hwnd;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return platform::ui::DestroyWindow(m_hWnd);
}

void CWnd::GetClientRect(RECT* rect) const {
  if (!rect) return;
  *rect = RECT{};
  if (QWidget* w = widget()) {
    rect->right = w->width();
    rect->bottom = w->height();
  }
}

void CWnd::MoveWindow(int x, int y, int width, int height) {
  if (QWidget* w = widget()) w->setGeometry(x, y, width, height);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) { return DefWindowProc(message, wParam, lParam); }

LRESULT CWnd::Default() {
  const MSG& now = platform::ui::currentMessage();
  return DefWindowProc(now.message, now.wParam, now.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return platform::ui::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
}

// Takes over widget and deletes it on failure, so callers must not touch it after FALSE. Showing
// comes last, so the messages it causes already pass through WindowProc. A rect of {10, 20, 90,
// 50} places it at (10, 20), 80 wide and 30 high.
BOOL CWnd::attachNew(QWidget* widget, DWORD style, const RECT& rect, UINT id) {
  widget->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  HWND hwnd = platform::ui::windowHandle(widget);
  platform::ui::SetDlgCtrlID(hwnd, static_cast<int>(id));
  if (!attach(hwnd)) {
    delete widget;
    return FALSE;
  }
  created_ = true;
  if (style & WS_VISIBLE) widget->show();
  return TRUE;
}

LRESULT CWnd::objectWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* object = FromHandlePermanent(hwnd);
  if (!object) return 0;
  const LRESULT result = object->WindowProc(message, wParam, lParam);
  // The tie is cleared only after WindowProc, so a WM_NCDESTROY handler can still use m_hWnd and
  // DefWindowProc. The handle comparison skips an object its handler has already untied.
  if (message == WM_NCDESTROY && object->m_hWnd == hwnd) {
    objects().erase(hwnd);
    object->m_hWnd = nullptr;
    object->m_pfnSuper = nullptr;
    object->created_ = false;
  }
  return result;
}

BOOL CButton::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!parent || !parent->widget() || m_hWnd) return FALSE;
  auto* button = new QPushButton(QString::fromUtf8(text ? text : ""), parent->widget());
  // The low four bits select the button type: WS_VISIBLE with BS_OWNERDRAW is 0x1000000B and masks
  // to 0x0B. Keeping the flag on the widget lets SetButtonStyle change it from a handle alone.
  button->setProperty(kOwnerDrawProperty, (style & 0x0F) == BS_OWNERDRAW);
  return attachNew(button, style, rect, id);
}

void CButton::SetButtonStyle(HWND button, DWORD style) {
  if (QWidget* w = platform::ui::widgetFromHandle(button)) w->setProperty(kOwnerDrawProperty, (style & 0x0F) == BS_OWNERDRAW);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

LRESULT CButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  QWidget* button = widget();
  if (message == WM_PAINT && button && button->property(kOwnerDrawProperty).toBool()) {
    QPainter painter(button);
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID());
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (button->isEnabled() ? 0 : ODS_DISABLED) | (button->hasFocus() ? ODS_FOCUS : 0);
    if (auto* push = qobject_cast<QPushButton*>(button); push && push->isDown()) item.itemState |= ODS_SELECTED;
    item.hwndItem = m_hWnd;
    item.hDC = platform::ui::dcOfPainter(&painter);
    item.rcItem = RECT{0, 0, button->width(), button->height()};
    // DrawItem must not keep item.hDC: the painter behind it lives only until this block ends.
    DrawItem(&item);
    return 0;
  }
  // 1 reports the background as erased without passing the message on, so DrawItem has to fill the
  // whole rectangle itself.
  if (message == WM_ERASEBKGND && button && button->property(kOwnerDrawProperty).toBool()) return 1;
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!parent || !parent->widget() || m_hWnd) return FALSE;
  // The cast gives both branches one type; a QScrollBar made with only a parent is vertical.
  QWidget* bar = (style & SBS_SIZEBOX) ? static_cast<QWidget*>(new QSizeGrip(parent->widget()))
                                       : new QScrollBar(parent->widget());
  return attachNew(bar, style, rect, id);
}
