#include "platform/fs/RunOutcome.h"

namespace platform::fs {

const char* outcomeName(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Done: return "done";
    case RunOutcome::Partial: return "partial";
    case RunOutcome::Failed: return "failed";
    case RunOutcome::Cancelled: return "cancelled";
  }
  return "failed";
}

void OutcomeTally::add(const OutcomeTally& other) {
  done_ += other.done_;
  failed_ += other.failed_;
  cancelled_ = cancelled_ || other.cancelled_;
}

void OutcomeTally::add(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Done: done(); break;
    case RunOutcome::Partial:
      done();
      failed();
      break;
    case RunOutcome::Failed: failed(); break;
    case RunOutcome::Cancelled: cancelled(); break;
  }
}

RunOutcome OutcomeTally::outcome() const {
  if (cancelled_) return RunOutcome::Cancelled;
  if (failed_ == 0) return RunOutcome::Done;
  return done_ > 0 ? RunOutcome::Partial : RunOutcome::Failed;
}

}  // namespace platform::fs
