#pragma once
// How far a whole file's read or write has come, and whether the user asked it to stop. The
// program runs such work off the window's thread with a progress and Cancel
// (PointFileHost::runLong); the reader or writer reports its steps and, once asked to stop,
// ends without taking the file's points or replacing the file. Any thread.

#include <atomic>
#include <cstddef>

namespace mirel {

class WorkSteps {
 public:
  virtual ~WorkSteps() = default;
  virtual void setTotal(std::size_t total) = 0;
  virtual void setDone(std::size_t done) = 0;
  virtual bool stopRequested() const = 0;
};

// Steps of work run where it is called: nobody watches them; stop() asks the work to stop.
class LocalSteps : public WorkSteps {
 public:
  void setTotal(std::size_t) override {}
  void setDone(std::size_t) override {}
  bool stopRequested() const override { return stop_; }
  void stop() { stop_ = true; }

 private:
  std::atomic<bool> stop_{false};
};

}  // namespace mirel
