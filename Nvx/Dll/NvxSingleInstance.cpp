/*
 * Uses one name both for a lock between processes and for a mark on the main window, so a second
 * copy can notice the first and raise its window. SetObjectName has to succeed first, as the other
 * operations give up without a name. The running copy takes the lock in IsAlreadyExisting, starts
 * listening in RegisterMainWindowClass and marks its window in SetMainWindowClass;
 * ActivateMainWindow then searches by that mark.
 */
#include "Nvx/Dll/NvxSingleInstance.h"

#include "platform/process/NamedLock.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowActivation.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(CNvxSingleInstance, CObject)

namespace {

constexpr const char kSuffix[] = " Class";
constexpr std::size_t kNameLimit = 260;

bool endsWith(const CString& text, const CString& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

QString qtName(const CString& gbk) { return platform::text::fromGbk(gbk); }

}  // namespace

CNvxSingleInstance::CNvxSingleInstance() = default;

CNvxSingleInstance::~CNvxSingleInstance() = default;

BOOL CNvxSingleInstance::SetObjectName(CString name) {
  // The name is frozen once the lock is held; otherwise the lock and the window look-ups could go
  // by different names.
  if (m_mutex || name.empty()) return FALSE;
  if (!endsWith(name, kSuffix)) name += kSuffix;
  // Checked after the suffix is added: 253 bytes without it become 259 and pass, 254 become 260
  // and are refused.
  if (name.size() >= kNameLimit) return FALSE;
  m_objectName = name;
  return TRUE;
}

BOOL CNvxSingleInstance::SetObjectName(HINSTANCE module, UINT stringId) {
  CString text;
  NvxLoadString(module, stringId, text);
  return SetObjectName(text);
}

BOOL CNvxSingleInstance::IsAlreadyExisting() {
  // Once this object holds the lock, a repeated call answers FALSE without trying to take it
  // again.
  if (m_objectName.empty() || m_mutex) return FALSE;
  std::string error;
  m_mutex = platform::process::NamedLock::tryAcquire(qtName(m_objectName).toStdString(), &error);
  if (m_mutex) return FALSE;
  // No lock and no error text means that the name is held elsewhere. With an error text the answer
  // is FALSE after the message, so a caller that quits on TRUE still starts.
  if (error.empty()) return TRUE;
  platform::prompt::show("CNvxSingleInstance::IsAlreadyExisting()\nError creating mutex " + error, "",
                         platform::prompt::Icon::None);
  return FALSE;
}

BOOL CNvxSingleInstance::RegisterMainWindowClass(HINSTANCE, WNDPROC, UINT) {
  if (m_objectName.empty()) return FALSE;
  QString error;
  // The object name is not passed to the listener; a window becomes findable by it only through
  // the property that SetMainWindowClass sets.
  if (!platform::ui::WindowActivationServer::instance().listen(&error)) {
    platform::prompt::show("CNvxSingleInstance::RegisterMainWindowClass()\nFailed to register window class!", "",
                           platform::prompt::Icon::Error);
    return FALSE;
  }
  return TRUE;
}

BOOL CNvxSingleInstance::SetMainWindowClass(HWND window) const {
  QWidget* widget = platform::ui::widgetFromHandle(window);
  if (!widget || m_objectName.empty()) return FALSE;
  widget->setProperty(platform::ui::MainFrame::kWindowClassProperty, qtName(m_objectName));
  return TRUE;
}

HWND CNvxSingleInstance::FindMainWindow() const {
  if (m_objectName.empty()) return nullptr;
  return platform::ui::windowHandle(platform::ui::findLocalWindow(platform::ui::WindowMatch::ClassName, qtName(m_objectName)));
}

BOOL CNvxSingleInstance::ActivateMainWindow() const {
  if (m_objectName.empty()) return FALSE;
  // A window of this process is raised directly; only without one does the search go through
  // findWindow.
  if (QWidget* local = platform::ui::findLocalWindow(platform::ui::WindowMatch::ClassName, qtName(m_objectName))) {
    platform::ui::bringToFront(local);
    return TRUE;
  }
  return platform::ui::findWindow(platform::ui::WindowMatch::ClassName, qtName(m_objectName), true) ? TRUE : FALSE;
}
