#pragma once
// CNvxWinThread: the base of the library's user-interface threads that own a window of
// their own and report to another window. Widgets live on the GUI thread only, so the
// thread's window (made by OnCreateChildWindow) is made and destroyed on the GUI thread,
// while the thread runs an event loop of its own for the work posted to it.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/Wnd.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

class QObject;
class QThread;

namespace platform::process {
class Event;
}

class NVX_API CNvxWinThread : public CObject {
  DECLARE_DYNCREATE(CNvxWinThread)

 public:
  explicit CNvxWinThread(HWND reportWindow = nullptr);
  // Ends a running thread and waits for it; the child window goes with the object.
  ~CNvxWinThread() override;
  CNvxWinThread(const CNvxWinThread&) = delete;
  CNvxWinThread& operator=(const CNvxWinThread&) = delete;
  static void* operator new(std::size_t size);
  // Signals the thread-killed event before the memory goes.
  static void operator delete(void* memory);

  // InitInstance on the GUI thread, then the thread's event loop starts. FALSE when
  // InitInstance refuses (the thread never runs; with auto-delete the object is deleted).
  BOOL CreateThread();
  // Ends the thread's event loop. Once the thread has ended, the child window is destroyed
  // on the GUI thread and, with auto-delete, the object deleted there.
  void Quit();
  // Blocks until the thread has ended; at once on the thread itself or when none runs.
  void Wait();
  // Runs work on the thread's event loop; false when the thread does not run.
  bool Post(std::function<void()> work);
  BOOL IsInitialized() const;
  CWnd* GetMainWnd() const { return m_pChildWnd; }
  HWND GetReportWindow() const { return m_hwndReport; }
  QThread* Thread() const { return m_thread.get(); }

  // Set (auto-reset) whenever a thread object is deleted; null while none exists.
  static platform::process::Event* StaticEventBounceThreadKilled();
  // The number of live thread objects.
  static long StaticRef();

  BOOL m_bAutoDelete = TRUE;

 protected:
  // Calls OnCreateChildWindow; a TRUE answer with a window makes it the thread's window.
  virtual BOOL InitInstance();
  // Derived threads make their window here (on the GUI thread); the object takes it.
  virtual BOOL OnCreateChildWindow(CWnd*& child);

 private:
  void finish();
  void destroyChild();

  HWND m_hwndReport;
  CWnd* m_pChildWnd = nullptr;
  std::atomic<long> m_initialized{0};
  std::unique_ptr<QThread> m_thread;
  // Lives on the thread: work posted to it runs there.
  std::unique_ptr<QObject> m_threadContext;
  // Lives on the GUI thread: the end of the thread is handled there while the object lives.
  std::unique_ptr<QObject> m_guiContext;
  std::atomic<bool> m_finishing{false};
};
