#pragma once
// The lock count of a server module: every live object, every lock through LockServer and
// every outside reference to a class factory holds one; the module may go at 0.

#include <atomic>

namespace platform::com {

class ModuleLock {
 public:
  void lock() { ++count_; }
  void unlock() { --count_; }
  long count() const { return count_; }

 private:
  std::atomic<long> count_{0};
};

}  // namespace platform::com
