#pragma once
// CNvxWaitCursor: a scoped wait cursor. Cursors nest freely: the wait state (the
// application's wait cursor and the Active flag) lasts from the first construction to the
// last destruction, counted process-wide. A derived cursor may run a helper thread of its
// own (StartBounceThread): the destructor signals its event and waits for it to end.

#include "Nvx/Dll/NvxSubclassWnd.h"

#include <atomic>
#include <functional>
#include <thread>

class NVX_API CNvxWaitCursor : public CNvxSubclassWnd {
 public:
  explicit CNvxWaitCursor(UINT timeIn = 0);
  ~CNvxWaitCursor() override;

  static BOOL Active();
  static void Active(BOOL active);
  // Set while the cursor ends, for a bounce thread to watch; null without one.
  const std::atomic<bool>* Event() const { return m_bounceThread.joinable() ? &m_event : nullptr; }
  UINT TimeIn() const { return m_timeIn; }
  UINT ParentThreadId() const { return m_parentThreadId; }
  // The number of live wait cursors of the process.
  static long LiveCount();

 protected:
  // Runs body on a thread of its own; body watches the event and returns once it is set.
  void StartBounceThread(std::function<void(const std::atomic<bool>& event)> body);

 private:
  UINT m_parentThreadId = 0;
  UINT m_timeIn = 0;
  std::thread m_bounceThread;
  std::atomic<bool> m_event{false};
};
