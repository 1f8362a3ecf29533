#include "Nvx/Dll/NvxWaitCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace {

std::atomic<long> liveCount{0};
std::atomic<int> active{FALSE};
// Whether the first cursor could set the application's wait cursor (on the GUI thread).
std::atomic<bool> cursorSet{false};

// Qt's cursors belong to the GUI thread of a running application.
bool onGuiThread() { return qGuiApp && QThread::currentThread() == qGuiApp->thread(); }

}  // namespace

CNvxWaitCursor::CNvxWaitCursor(UINT timeIn) : m_timeIn(timeIn) {
  if (++liveCount == 1 && onGuiThread()) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    cursorSet = true;
  }
  active = TRUE;
}

CNvxWaitCursor::~CNvxWaitCursor() {
  m_event = true;
  if (m_bounceThread.joinable()) m_bounceThread.join();
  if (--liveCount < 1) {
    active = FALSE;
    // The window under the mouse puts its own cursor back.
    if (onGuiThread() && cursorSet.exchange(false)) {
      QGuiApplication::restoreOverrideCursor();
      QCursor::setPos(QCursor::pos());
    }
  }
}

BOOL CNvxWaitCursor::Active() { return active; }

void CNvxWaitCursor::Active(BOOL value) { active = value; }

long CNvxWaitCursor::LiveCount() { return liveCount; }

void CNvxWaitCursor::StartBounceThread(std::function<void(const std::atomic<bool>& event)> body) {
  if (m_bounceThread.joinable()) return;
  m_bounceThread = std::thread([this, body = std::move(body)] { body(m_event); });
}
