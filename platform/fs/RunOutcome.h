#pragma once
// What one run of a command came to, from what became of each of its items (a file written,
// a file sent, a report, an entry): the one answer its exit code, its HRESULT and the
// closing button of its dialog are taken from. Success is Done alone: every item done.

#include <string>

namespace platform::fs {

enum class RunOutcome {
  Done,       // every item done (also a run of no items)
  Partial,    // some items done, others refused or failed
  Failed,     // no item done
  Cancelled,  // the user stopped the run
};

// "done", "partial", "failed", "cancelled".
const char* outcomeName(RunOutcome outcome);

// Counts the items of a run as they end; the outcome follows from the counts.
class OutcomeTally {
 public:
  void done() { ++done_; }
  // Refused or failed: not done.
  void failed() { ++failed_; }
  void cancelled() { cancelled_ = true; }
  // Every item of other's run as one of this run's.
  void add(const OutcomeTally& other);
  void add(RunOutcome outcome);
  RunOutcome outcome() const;
  int doneCount() const { return done_; }
  int failedCount() const { return failed_; }

 private:
  int done_ = 0;
  int failed_ = 0;
  bool cancelled_ = false;
};

}  // namespace platform::fs
