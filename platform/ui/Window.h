#pragma once
// The window layer: every widget the suite's window code speaks to gets a window handle
// (HWND) and a window procedure. Qt events reach the procedure as the Windows messages
// the class library's code answers (size, erase and paint, focus, mouse activation and
// buttons, keys, timers, enable, show, destroy), in window-procedure order: replacing the
// procedure (SetWindowProc) puts a new procedure in front, and the message reaches the
// widget's own handling only when the chain passes it on to the procedure the widget
// started with; a message nobody passes on is swallowed. A widget without a replaced
// procedure is left to Qt untouched.
//
// SendMessage runs the procedure at once (from another thread it waits for the GUI
// thread); PostMessage queues values only and may be called from any thread. Messages
// Qt events do not carry (registered messages, requests between controls) reach the
// widget's own handling through the handlers set with setMessageHandler. Destroying a
// widget sends WM_DESTROY and then WM_NCDESTROY through its procedure; the handle is
// dead afterwards (IsWindow false) and never given out again.

#include "platform/ui/winapi/WinTypes.h"

#include <functional>

class QPainter;
class QWidget;

namespace platform::ui {

// The handle of a widget, made on first ask; null for null.
HWND windowHandle(QWidget* widget);
// The widget of a live handle; null otherwise.
QWidget* widgetFromHandle(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// Control ids (GetDlgCtrlID), the parent's handle and the child with an id.
int GetDlgCtrlID(HWND hwnd);
void SetDlgCtrlID(HWND hwnd, int id);
HWND GetParent(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);

// GetWindowLongPtr / SetWindowLongPtr with GWLP_WNDPROC: the current procedure, and
// replacing it (the old one is answered). A null procedure is refused (null answer).
WNDPROC GetWindowProc(HWND hwnd);
WNDPROC SetWindowProc(HWND hwnd, WNDPROC procedure);
LRESULT CallWindowProc(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The procedure every handle starts with: the widget's own handling.
LRESULT WidgetWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// WM_DESTROY to the window and then its children, then the widget is deleted.
BOOL DestroyWindow(HWND hwnd);

// SetTimer / KillTimer: WM_TIMER with wParam = id every milliseconds.
BOOL SetTimer(HWND hwnd, WPARAM id, UINT milliseconds);
BOOL KillTimer(HWND hwnd, WPARAM id);

// The widget's own answer to a message (0 when it has none).
using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
void setMessageHandler(HWND hwnd, UINT message, MessageHandler handler);

// A device context is a painter; BeginPaint-style code gets one during WM_PAINT.
inline HDC dcOfPainter(QPainter* painter) { return reinterpret_cast<HDC>(painter); }
inline QPainter* painterOfDc(HDC dc) { return reinterpret_cast<QPainter*>(dc); }

}  // namespace platform::ui
