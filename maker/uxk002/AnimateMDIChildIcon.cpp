/*
 * Changes a window's icon on each timer tick: Start saves the present icon, Step advances, and
 * Stop restores the saved one.
 */
#include "maker/uxk002/AnimateMDIChildIcon.h"

#include <QTimer>

CAnimateMDIChildIcon::CAnimateMDIChildIcon() : timer_(new QTimer(this)) {
  connect(timer_, &QTimer::timeout, this, &CAnimateMDIChildIcon::Step);
}

CAnimateMDIChildIcon::~CAnimateMDIChildIcon() { Stop(); }

bool CAnimateMDIChildIcon::IsRunning() const { return timer_->isActive(); }

void CAnimateMDIChildIcon::Start(int intervalMs) {
  // Restores the window's own icon first; otherwise a restart would save an animation frame as the
  // original.
  Stop();
  if (!IsReady()) return;
  original_ = window_->windowIcon();
  current_ = -1;
  Step();
  timer_->start(intervalMs > 0 ? intervalMs : 1);
}

void CAnimateMDIChildIcon::Stop() {
  if (!timer_->isActive()) return;
  timer_->stop();
  if (window_) window_->setWindowIcon(original_);
  current_ = -1;
}

void CAnimateMDIChildIcon::Step() {
  if (!IsReady()) return;
  current_ = (current_ + 1) % static_cast<int>(icons_.size());
  window_->setWindowIcon(icons_[current_]);
}
