#include "Nvx/Dll/NvxClockTimer.h"

#include "platform/process/Clock.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace {

struct Timer {
  UINT interval = 0;
  std::uint64_t due = 0;
};

using TimerKey = std::pair<HWND, WPARAM>;

// The GUI thread's timers.
std::map<TimerKey, Timer>& timers() {
  static std::map<TimerKey, Timer> all;
  return all;
}

// How often the real timer looks for due timers (milliseconds of real time).
constexpr int kPollMs = 10;

void followTimers() {
  // The poll lives with the application object (a later application gets a new one).
  static QPointer<QTimer> poll;
  if (!QCoreApplication::instance()) return;
  if (!poll) {
    poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(kPollMs);
    QObject::connect(poll, &QTimer::timeout, [] { NvxDeliverDueTimers(); });
  }
  if (timers().empty()) poll->stop();
  else if (!poll->isActive()) poll->start();
}

}  // namespace

BOOL NvxSetClockTimer(HWND window, WPARAM id, UINT milliseconds) {
  if (!platform::ui::IsWindow(window) || milliseconds == 0) return FALSE;
  timers()[{window, id}] = Timer{milliseconds, platform::process::clock().tickMs() + milliseconds};
  followTimers();
  return TRUE;
}

BOOL NvxKillClockTimer(HWND window, WPARAM id) {
  const bool erased = timers().erase({window, id}) > 0;
  followTimers();
  return erased ? TRUE : FALSE;
}

BOOL NvxHasClockTimer(HWND window, WPARAM id) { return timers().count({window, id}) ? TRUE : FALSE; }

int NvxDeliverDueTimers() {
  const std::uint64_t now = platform::process::clock().tickMs();
  std::vector<TimerKey> due;
  for (auto at = timers().begin(); at != timers().end();) {
    if (!platform::ui::IsWindow(at->first.first)) {
      at = timers().erase(at);
      continue;
    }
    if (at->second.due <= now) due.push_back(at->first);
    ++at;
  }
  int sent = 0;
  for (const TimerKey& key : due) {
    // A handler may have killed or restarted this timer, or destroyed its window.
    auto at = timers().find(key);
    if (at == timers().end() || at->second.due > now || !platform::ui::IsWindow(key.first)) continue;
    at->second.due = now + at->second.interval;
    platform::ui::SendMessage(key.first, WM_TIMER, key.second, 0);
    ++sent;
  }
  followTimers();
  return sent;
}
