/*
 * Runs an event loop on a QThread of its own while the child window is made and destroyed on the
 * GUI thread. CreateThread calls InitInstance there first and starts the thread only if it
 * succeeds. When the loop ends, a queued signal brings finish() to the GUI thread, which drops the
 * window and, with auto-delete, the object. Deleting the object earlier makes the destructor do
 * the same teardown.
 */
#include "Nvx/Dll/NvxWinThread.h"

#include "platform/process/Event.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

IMPLEMENT_DYNCREATE(CNvxWinThread, CObject)

namespace {

long liveThreads = 0;
platform::process::Event* threadKilled = nullptr;

// Runs work on the GUI thread and waits for it (at once when already there).
void onGuiThread(const std::function<void()>& work) {
  QCoreApplication* application = QCoreApplication::instance();
  if (!application || QThread::currentThread() == application->thread()) {
    work();
    return;
  }
  // Blocking on the calling thread's own queue would deadlock, hence the check above; the wait
  // also lets callers capture locals by reference.
  QMetaObject::invokeMethod(application, work, Qt::BlockingQueuedConnection);
}

}  // namespace

CNvxWinThread::CNvxWinThread(HWND reportWindow) : m_hwndReport(reportWindow) {
  if (!threadKilled) threadKilled = new platform::process::Event(false);
  ++liveThreads;
}

CNvxWinThread::~CNvxWinThread() {
  // Goes first: this cuts the finished connection, so finish() cannot be called on an object
  // already being destroyed.
  m_guiContext.reset();
  if (m_thread) {
    m_thread->quit();
    Wait();
  }
  m_threadContext.reset();
  onGuiThread([this] { destroyChild(); });
  if (--liveThreads == 0) {
    delete threadKilled;
    threadKilled = nullptr;
  }
  m_hwndReport = nullptr;
}

void* CNvxWinThread::operator new(std::size_t size) { return ::operator new(size); }

void CNvxWinThread::operator delete(void* memory) {
  if (threadKilled) threadKilled->set();
  ::operator delete(memory);
}

platform::process::Event* CNvxWinThread::StaticEventBounceThreadKilled() { return threadKilled; }

long CNvxWinThread::StaticRef() { return liveThreads; }

BOOL CNvxWinThread::CreateThread() {
  // m_thread is not reset when the thread ends, so an object runs one thread in its life.
  if (m_thread) return FALSE;
  BOOL initialised = FALSE;
  onGuiThread([&] { initialised = InitInstance(); });
  if (!initialised) {
    // The caller must not touch an auto-delete object after this FALSE.
    if (m_bAutoDelete) delete this;
    return FALSE;
  }
  m_thread = std::make_unique<QThread>();  // its run() is the event loop
  m_threadContext = std::make_unique<QObject>();
  m_threadContext->moveToThread(m_thread.get());
  m_guiContext = std::make_unique<QObject>();
  // CreateThread may run on another thread; without the move, finish() would be queued there.
  if (QCoreApplication* application = QCoreApplication::instance()) m_guiContext->moveToThread(application->thread());
  QObject::connect(m_thread.get(), &QThread::finished, m_guiContext.get(), [this] { finish(); }, Qt::QueuedConnection);
  m_thread->start();
  return TRUE;
}

BOOL CNvxWinThread::InitInstance() {
  CWnd* child = nullptr;
  if (!OnCreateChildWindow(child) || !child) {
    delete child;
    return FALSE;
  }
  m_pChildWnd = child;
  ++m_initialized;
  return TRUE;
}

BOOL CNvxWinThread::OnCreateChildWindow(CWnd*&) { return FALSE; }

BOOL CNvxWinThread::IsInitialized() const { return m_initialized > 0 ? TRUE : FALSE; }

void CNvxWinThread::Quit() {
  if (m_thread) m_thread->quit();
}

void CNvxWinThread::Wait() {
  if (m_thread && QThread::currentThread() != m_thread.get()) m_thread->wait();
}

bool CNvxWinThread::Post(std::function<void()> work) {
  if (!m_thread || !m_thread->isRunning() || !m_threadContext) return false;
  return QMetaObject::invokeMethod(m_threadContext.get(), std::move(work), Qt::QueuedConnection);
}

void CNvxWinThread::destroyChild() {
  CWnd* child = m_pChildWnd;
  m_pChildWnd = nullptr;
  if (!child) return;
  if (platform::ui::IsWindow(child->m_hWnd)) platform::ui::DestroyWindow(child->m_hWnd);
  delete child;
}

void CNvxWinThread::finish() {
  if (m_finishing.exchange(true)) return;
  // finished is emitted shortly before the thread has really ended.
  Wait();
  destroyChild();
  if (m_bAutoDelete) delete this;
}
