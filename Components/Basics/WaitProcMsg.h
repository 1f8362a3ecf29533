#pragma once
// Waits for events while the calling thread's windows keep working. Basics has no windows
// of its own: a host with a user interface installs a message pump that dispatches the
// waiting messages of a window (null: of the whole thread), and the waits call it before
// waiting and between short slices of the wait. Without a pump they simply wait.

#include "platform/process/Event.h"

#include <functional>

using HWND = void*;
using MessagePump = std::function<void(HWND window)>;

// Installs the pump for the whole process (an empty function removes it).
void SetMessagePump(MessagePump pump);

// 1 when the event was set within timeoutMs (platform::process::kInfinite: no limit), else 0.
int WaitForSingleObjectProcMsg(platform::process::Event* object, HWND window, unsigned long timeoutMs);

// 1 when every event of the array was set within timeoutMs, else 0; 0 at once for a null
// array or a count of 0. The array then holds, in their old order, the events not yet set.
int WaitForMultipleObjectsProcMsg(platform::process::Event** objects, unsigned long count, HWND window,
                                  unsigned long timeoutMs);
