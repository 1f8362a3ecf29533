#pragma once
// Window timers of the library's controls on the process clock (platform/process): a
// timer's next time is a tick of clock().tickMs(), so a test clock decides when it is due.
// A real Qt timer looks for due timers now and then on the GUI thread; NvxDeliverDueTimers
// does the same at once (tests call it after advancing the test clock). A due timer sends
// WM_TIMER (wParam = id) once to its window and is due again one interval after that
// delivery; a window that has gone loses its timers.
#include "Nvx/Dll/NvxResource.h"

// Starts or restarts the timer id of the window; FALSE for a dead window or 0 ms.
NVX_API BOOL NvxSetClockTimer(HWND window, WPARAM id, UINT milliseconds);
// FALSE when the window has no such timer.
NVX_API BOOL NvxKillClockTimer(HWND window, WPARAM id);
NVX_API BOOL NvxHasClockTimer(HWND window, WPARAM id);
// Sends WM_TIMER for every timer that is due now; the number sent.
NVX_API int NvxDeliverDueTimers();
