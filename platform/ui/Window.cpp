/*
 * Gives Qt widgets window handles and lets Windows-style window procedures see their events as
 * messages. windowHandle registers a widget on first request and puts one shared event filter on
 * it. Once SetWindowProc has replaced the procedure, the filter translates the widget's events and
 * sends them down the procedure chain; at its end WidgetWindowProc gives the waiting Qt event back
 * to the widget. Sent, posted and timer messages take the same chain and end in a registered
 * handler instead. The records are shared between threads under one lock, which is let go before a
 * procedure or handler runs.
 */
#include "platform/ui/Window.h"

#include "platform/ui/InputTracker.h"
#include "platform/ui/ItemViews.h"
#include "platform/ui/winapi/CurrentMessage.h"
#include "platform/ui/winapi/WindowQuery.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QThread>
#include <QTimerEvent>
#include <QWidget>

#include <map>
#include <mutex>
#include <vector>

namespace platform::ui {

namespace {

// What is kept for one handle. A procedure other than WidgetWindowProc marks the widget as hooked,
// and only hooked widgets have their events translated. timersByQtId leads from Qt's timer number
// to the id the caller chose.
struct WindowRecord {
  QPointer<QWidget> widget;
  WNDPROC procedure = &WidgetWindowProc;
  int controlId = 0;
  bool destroySent = false;
  std::map<UINT, MessageHandler> handlers;
  std::map<int, WPARAM> timersByQtId;
};

// The Qt event a dispatch is carrying to the widget, reached when the chain gets to the
// widget's own procedure.
struct Delivery {
  HWND hwnd;
  UINT message;
  QEvent* event;
  bool delivered;
};

// A stack, because handling one event can raise another inside it, such as a focus change within a
// mouse press; the innermost is at the back.
thread_local std::vector<Delivery> deliveries;

// Reaches the scroll area's handling of its viewport's events, which Qt runs from a filter
// on the viewport.
class ScrollAreaAccess : public QAbstractScrollArea {
 public:
  static bool viewportEventOf(QAbstractScrollArea* area, QEvent* event) {
    // viewportEvent is protected, so its address is taken through the derived class. The call is
    // still virtual and lands in the area's own override.
    return (area->*(&ScrollAreaAccess::viewportEvent))(event);
  }
};

// The widget's own handling of an event, as Qt would run it. A scroll area's viewport is
// handled by the scroll area first (its filter on the viewport, which a hooked viewport's
// events never reach otherwise: a list would draw no rows and take no click); the platform's
// own control viewports forward to it themselves.
bool ownHandling(QWidget* widget, QEvent* event) {
  auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
  if (area != nullptr && area->viewport() == widget && dynamic_cast<ControlViewport*>(widget) == nullptr &&
      ScrollAreaAccess::viewportEventOf(area, event))
    return true;
  // QWidget::event is protected but QObject::event is public; the cast passes the access check and
  // the virtual call still runs the widget's override.
  return static_cast<QObject*>(widget)->event(event);
}

const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedMessageEvent : public QEvent {
 public:
  PostedMessageEvent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
      : QEvent(kPostedMessage), hwnd(hwnd), message(message), wParam(wParam), lParam(lParam) {}
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// The two maps describe the same windows and must be changed together. Handles run 0x10000,
// 0x10010, 0x10020 and so on and are not given out again, so a handle kept after its window has
// gone finds no record.
struct Windows {
  std::recursive_mutex lock;
  std::map<HWND, WindowRecord> records;
  std::map<const QObject*, HWND> byWidget;
  std::uintptr_t next = 0x10000;
};

Windows& windows() {
  static Windows instance;
  return instance;
}

// The caller must hold the lock, and may use the pointer only while holding it: another thread
// could erase the record afterwards.
WindowRecord* recordOf(HWND hwnd) {
  auto at = windows().records.find(hwnd);
  return at == windows().records.end() ? nullptr : &at->second;
}

bool liveRecord(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(windows().lock);
  return recordOf(hwnd) != nullptr;
}

// The procedure is read under the lock but called without it, so it may wait for another thread
// that needs the records. A handle without a record answers 0.
LRESULT dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC procedure;
  {
    std::lock_guard<std::recursive_mutex> guard(windows().lock);
    WindowRecord* record = recordOf(hwnd);
    if (!record) return 0;
    procedure = record->procedure;
  }
  CurrentMessageScope scope(hwnd, message, wParam, lParam);
  return procedure(hwnd, message, wParam, lParam);
}

int virtualKeyOf(int qtKey) {
  // Qt numbers digits and upper-case letters by their ASCII codes, as the virtual keys do: Key_A
  // is 0x41 in both.
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) return qtKey;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    // With 0 no message is made, and the key event goes to the widget in Qt's ordinary way.
    default: return 0;
  }
}

WPARAM mouseKeys(const QMouseEvent* event) {
  WPARAM keys = 0;
  // buttons() is the state after the event, so a release no longer carries the flag of the button
  // let go.
  if (event->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
  if (event->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
  if (event->buttons() & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (event->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (event->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

UINT buttonMessage(const QMouseEvent* event) {
  // Windows numbers each button's down, up and double-click messages in a row, so the column is
  // added to the down message: a right release is 0x0204 + 1 = 0x0205, WM_RBUTTONUP.
  const int column = event->type() == QEvent::MouseButtonPress     ? 0
                     : event->type() == QEvent::MouseButtonRelease ? 1
                                                                   : 2;
  switch (event->button()) {
    case Qt::LeftButton: return WM_LBUTTONDOWN + column;
    case Qt::RightButton: return WM_RBUTTONDOWN + column;
    case Qt::MiddleButton: return WM_MBUTTONDOWN + column;
    default: return 0;
  }
}

struct Message {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// The message that carries a Qt event, with those that come before it; none when the
// event has no message.
struct Translation {
  std::vector<Message> before;
  Message main;
};

// A main message left at 0 tells the filter to let Qt handle the event untouched.
Translation translate(QWidget* widget, HWND hwnd, QEvent* event) {
  Translation t;
  switch (event->type()) {
    case QEvent::Resize: {
      const QSize size = static_cast<QResizeEvent*>(event)->size();
      // Width goes in the low word and height in the high word: 640 by 480 becomes 0x01E00280.
      t.main = {WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<unsigned>(size.width()), static_cast<unsigned>(size.height()))};
      break;
    }
    case QEvent::Paint:
      t.before.push_back({WM_ERASEBKGND, 0, 0});
      t.main = {WM_PAINT, 0, 0};
      break;
    case QEvent::FocusIn: t.main = {WM_SETFOCUS, 0, 0}; break;
    case QEvent::FocusOut: t.main = {WM_KILLFOCUS, 0, 0}; break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint at = mouse->position().toPoint();
      // Each coordinate keeps its low 16 bits, so a drag to (-1, 5) gives 0x0005FFFF; a receiver
      // must read the words as signed to get -1 back.
      const LPARAM where = MAKELPARAM(static_cast<unsigned>(at.x()), static_cast<unsigned>(at.y()));
      const UINT message = event->type() == QEvent::MouseMove ? WM_MOUSEMOVE : buttonMessage(mouse);
      if (!message) break;
      // Sent for a single press only, not for a double click, with the button message in the high
      // word. Asking for the top window's handle registers that window if it had none.
      if (event->type() == QEvent::MouseButtonPress)
        t.before.push_back({WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(windowHandle(widget->window())),
                            MAKELPARAM(HTCLIENT, message)});
      t.main = {message, mouseKeys(mouse), where};
      break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const int key = virtualKeyOf(static_cast<QKeyEvent*>(event)->key());
      // The 1 is the repeat count; the other key data bits stay 0.
      if (key) t.main = {event->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(key), 1};
      break;
    }
    case QEvent::Enter:
      t.main = {WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)};
      break;
    case QEvent::EnabledChange: t.main = {WM_ENABLE, widget->isEnabled() ? 1u : 0u, 0}; break;
    case QEvent::Show: t.main = {WM_SHOWWINDOW, 1, 0}; break;
    case QEvent::Hide: t.main = {WM_SHOWWINDOW, 0, 0}; break;
    default: break;
  }
  return t;
}

// Carries the events of every widget with a handle into its window procedure.
class WindowEventFilter : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == kPostedMessage) return false;
    HWND hwnd = nullptr;
    bool replaced = false;
    bool timer = false;
    WPARAM timerId = 0;
    {
      // Everything needed from the record is copied out here, so that the dispatches below run
      // without the lock.
      std::lock_guard<std::recursive_mutex> guard(windows().lock);
      auto at = windows().byWidget.find(object);
      if (at == windows().byWidget.end()) return false;
      hwnd = at->second;
      WindowRecord* record = recordOf(hwnd);
      if (!record) return false;
      if (event->type() == QEvent::Timer) {
        auto found = record->timersByQtId.find(static_cast<QTimerEvent*>(event)->timerId());
        // A timer not started by SetTimer is the widget's own and goes on to it.
        if (found == record->timersByQtId.end()) return false;
        timer = true;
        timerId = found->second;
      }
      replaced = record->procedure != &WidgetWindowProc;
    }
    if (timer) {
      // Timers go through the procedure even when it was not replaced, since WidgetWindowProc can
      // find a WM_TIMER handler. The Qt event ends here.
      dispatch(hwnd, WM_TIMER, timerId, 0);
      return true;
    }
    if (!replaced) return false;
    // Only widgets get the filter.
    const Translation t = translate(static_cast<QWidget*>(object), hwnd, event);
    if (!t.main.message) return false;
    for (const Message& m : t.before) dispatch(hwnd, m.message, m.wParam, m.lParam);
    // Only the main message has a Qt event behind it; those sent before it end in handlers, if
    // there are any. The entry must go again right after the dispatch, because the event lives no
    // longer than this call.
    deliveries.push_back({hwnd, t.main.message, event, false});
    dispatch(hwnd, t.main.message, t.main.wParam, t.main.lParam);
    deliveries.pop_back();
    // The event counts as handled even if the procedure kept the message to itself: that is how a
    // hook withholds an event from the widget.
    return true;
  }

  bool event(QEvent* event) override {
    if (event->type() != kPostedMessage) return QObject::event(event);
    auto* posted = static_cast<PostedMessageEvent*>(event);
    // The handle is looked up again now, so a message whose window went after the posting is
    // dropped.
    dispatch(posted->hwnd, posted->message, posted->wParam, posted->lParam);
    return true;
  }
};

WindowEventFilter* eventFilterObject() {
  static QPointer<WindowEventFilter> filter;
  if (!filter) {
    filter = new WindowEventFilter;
    if (QCoreApplication::instance()) {
      // Qt filters events only between objects of one thread, and SendMessage runs its calls in
      // this object's thread. The move comes before setParent, as an object with a parent cannot
      // be moved. The application deletes the filter with itself, and the QPointer then turns
      // null.
      filter->moveToThread(QCoreApplication::instance()->thread());
      filter->setParent(QCoreApplication::instance());
    }
  }
  return filter;
}

class LayerWindowQuery : public WindowQuery {
 public:
  std::vector<int> childControlIds(HWND parent) const override {
    std::vector<int> ids;
    QWidget* widget = widgetFromHandle(parent);
    if (!widget) return ids;
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      std::lock_guard<std::recursive_mutex> guard(windows().lock);
      auto at = windows().byWidget.find(child);
      if (at == windows().byWidget.end()) continue;
      // Children without a handle or with control id 0 are left out, and none is registered by
      // asking.
      if (const WindowRecord* record = recordOf(at->second); record && record->controlId) ids.push_back(record->controlId);
    }
    return ids;
  }
};

// WM_DESTROY through the procedure once, children after their parent.
void sendDestroy(HWND hwnd) {
  {
    std::lock_guard<std::recursive_mutex> guard(windows().lock);
    WindowRecord* record = recordOf(hwnd);
    if (!record || record->destroySent) return;
    // Set before the dispatch, so a procedure that destroys the window again from within
    // WM_DESTROY does not get the message twice.
    record->destroySent = true;
  }
  dispatch(hwnd, WM_DESTROY, 0, 0);
  // Looked up only after the dispatch, since the procedure may have deleted the widget. It is null
  // too when the widget is already being destroyed; then no children are visited.
  if (QWidget* widget = widgetFromHandle(hwnd))
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      HWND childHandle = nullptr;
      {
        std::lock_guard<std::recursive_mutex> guard(windows().lock);
        auto at = windows().byWidget.find(child);
        if (at != windows().byWidget.end()) childHandle = at->second;
      }
      if (childHandle) sendDestroy(childHandle);
    }
}

// Runs from the widget's destroyed signal. After DestroyWindow the WM_DESTROY is already behind it
// and only WM_NCDESTROY follows; a widget deleted directly gets both here, when widgetFromHandle
// already gives null. The record must outlast WM_NCDESTROY, or dispatch would not find the
// procedure. The widget pointer serves only as a key.
void widgetGone(HWND hwnd, const QObject* widget) {
  sendDestroy(hwnd);
  dispatch(hwnd, WM_NCDESTROY, 0, 0);
  std::lock_guard<std::recursive_mutex> guard(windows().lock);
  windows().records.erase(hwnd);
  windows().byWidget.erase(widget);
}

}  // namespace

HWND windowHandle(QWidget* widget) {
  if (!widget) return nullptr;
  static LayerWindowQuery query;
  setWindowQuery(&query);
  installInputTracker();
  std::lock_guard<std::recursive_mutex> guard(windows().lock);
  if (auto at = windows().byWidget.find(widget); at != windows().byWidget.end()) return at->second;
  HWND hwnd = reinterpret_cast<HWND>(windows().next);
  windows().next += 0x10;
  WindowRecord& record = windows().records[hwnd];
  record.widget = widget;
  windows().byWidget[widget] = hwnd;
  widget->installEventFilter(eventFilterObject());
  // The connection is direct so that the entry goes before the memory is freed: a new widget at
  // the same address would otherwise be given the dead one's handle.
  QObject::connect(widget, &QObject::destroyed, eventFilterObject(), [hwnd](QObject* gone) { widgetGone(hwnd, gone); },
                   Qt::DirectConnection);
  return hwnd;
}

QWidget* widgetFromHandle(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(windows().lock);
  const WindowRecord* record = recordOf(hwnd);
  return record ? record->widget.data() : nullptr;
}

// False already while the widget is being destroyed, although its last messages still reach the
// procedure.
BOOL IsWindow(HWND hwnd) { return widgetFromHandle(hwnd) != nullptr; }

int GetDlgCtrlID(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(windows().lock);
  const WindowRecord* record = recordOf(hwnd);
  return record ? record->controlId : 0;
}

void SetDlgCtrlID(HWND hwnd, int id) {
  std::lock_guard<std::recursive_mutex> guard(windows().lock);
  if (WindowRecord* record = recordOf(hwnd)) record->controlId = id;
}

HWND GetParent(HWND hwnd) {
  QWidget* widget = widgetFromHandle(hwnd);
  // Registers the parent if it had no handle yet.
  return widget && widget->parentWidget() ? windowHandle(widget->parentWidget()) : nullptr;
}

HWND GetDlgItem(HWND parent, int id) {
  QWidget* widget = widgetFromHandle(parent);
  if (!widget) return nullptr;
  for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    std::lock_guard<std::recursive_mutex> guard(windows().lock);
    auto at = windows().byWidget.find(child);
    // Only direct children that have a handle are found. Id 0 matches the first of them whose id
    // was never set.
    if (at != windows().byWidget.end() && recordOf(at->second)->controlId == id) return at->second;
  }
  return nullptr;
}

WNDPROC GetWindowProc(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(windows().lock);
  const WindowRecord* record = recordOf(hwnd);
  return record ? record->procedure : nullptr;
}

// The caller must keep the returned procedure and pass messages on to it with CallWindowProc, or
// the widget no longer gets its events. Putting WidgetWindowProc back ends the translation. Null
// comes back, with nothing changed, for an unknown handle or a null procedure.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC procedure) {
  std::lock_guard<std::recursive_mutex> guard(windows().lock);
  WindowRecord* record = recordOf(hwnd);
  if (!record || !procedure) return nullptr;
  WNDPROC old = record->procedure;
  record->procedure = procedure;
  return old;
}

LRESULT CallWindowProc(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure ? procedure(hwnd, message, wParam, lParam) : 0;
}

LRESULT WidgetWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Newest first, so that a nested event of the same kind is the one handed over.
  for (auto at = deliveries.rbegin(); at != deliveries.rend(); ++at) {
    if (at->hwnd != hwnd || at->message != message) continue;
    // A procedure that passes the message on twice does not make the widget handle the event
    // twice.
    if (at->delivered) return 0;
    at->delivered = true;
    QWidget* widget = widgetFromHandle(hwnd);
    return widget ? ownHandling(widget, at->event) : 0;
  }
  MessageHandler handler;
  {
    std::lock_guard<std::recursive_mutex> guard(windows().lock);
    WindowRecord* record = recordOf(hwnd);
    if (!record) return 0;
    auto found = record->handlers.find(message);
    if (found == record->handlers.end()) return 0;
    // Copied out, so the handler may replace itself or destroy the window while it runs.
    handler = found->second;
  }
  return handler(wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // From another thread only the record is looked at: the widget belongs to the GUI thread.
  if (!liveRecord(hwnd)) return 0;
  if (QThread::currentThread() == eventFilterObject()->thread()) return dispatch(hwnd, message, wParam, lParam);
  LRESULT result = 0;
  // Blocks until the filter's thread has run the call, which keeps the captured locals alive. That
  // thread must be serving its events and must not be waiting for the caller, or both stand still.
  QMetaObject::invokeMethod(
      eventFilterObject(), [&] { result = dispatch(hwnd, message, wParam, lParam); }, Qt::BlockingQueuedConnection);
  return result;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!liveRecord(hwnd)) return FALSE;
  // TRUE means queued, not handled. Qt owns the event from here, and since one object receives the
  // messages of all windows, they keep their posting order.
  QCoreApplication::postEvent(eventFilterObject(), new PostedMessageEvent(hwnd, message, wParam, lParam));
  return TRUE;
}

BOOL DestroyWindow(HWND hwnd) {
  QWidget* widget = widgetFromHandle(hwnd);
  if (!widget) return FALSE;
  // WM_DESTROY goes out while the widget and its children are still whole; the delete then sets
  // off widgetGone.
  sendDestroy(hwnd);
  delete widget;
  return TRUE;
}

BOOL SetTimer(HWND hwnd, WPARAM id, UINT milliseconds) {
  QWidget* widget = widgetFromHandle(hwnd);
  if (!widget) return FALSE;
  // One id has one timer: setting id 1 to 500 and then to 100 milliseconds leaves only the second
  // running.
  KillTimer(hwnd, id);
  const int qtId = widget->startTimer(static_cast<int>(milliseconds));
  if (!qtId) return FALSE;
  std::lock_guard<std::recursive_mutex> guard(windows().lock);
  recordOf(hwnd)->timersByQtId[qtId] = id;
  return TRUE;
}

BOOL KillTimer(HWND hwnd, WPARAM id) {
  QWidget* widget = widgetFromHandle(hwnd);
  if (!widget) return FALSE;
  std::lock_guard<std::recursive_mutex> guard(windows().lock);
  auto& timers = recordOf(hwnd)->timersByQtId;
  // The map is keyed by Qt's number, so the caller's id has to be searched for.
  for (auto at = timers.begin(); at != timers.end(); ++at)
    if (at->second == id) {
      widget->killTimer(at->first);
      timers.erase(at);
      return TRUE;
    }
  return FALSE;
}

void setMessageHandler(HWND hwnd, UINT message, MessageHandler handler) {
  std::lock_guard<std::recursive_mutex> guard(windows().lock);
  // Replaces an earlier handler for the message; an unknown handle is ignored. The handler does
  // not hear translated Qt events, which WidgetWindowProc gives to the widget.
  if (WindowRecord* record = recordOf(hwnd)) record->handlers[message] = std::move(handler);
}

}  // namespace platform::ui
