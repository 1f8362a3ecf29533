#pragma once
// The program's wait cursor around long reads, and a scope that shows it while it lives.

namespace mirel {

class WaitIndicator {
 public:
  virtual ~WaitIndicator() = default;
  virtual void begin() = 0;
  virtual void end() = 0;
};

// Shows the indicator (when there is one) from construction to destruction.
class WaitScope {
 public:
  explicit WaitScope(WaitIndicator* wait) : wait_(wait) {
    if (wait_) wait_->begin();
  }
  ~WaitScope() {
    if (wait_) wait_->end();
  }
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;

 private:
  WaitIndicator* wait_;
};

}  // namespace mirel
