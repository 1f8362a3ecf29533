#include "platform/prompt/Reasons.h"

#include <atomic>

namespace platform::prompt {

namespace {

std::atomic<ReasonTable> installed{nullptr};

}  // namespace

void setReasonTable(ReasonTable table) { installed.store(table); }

std::string shownReason(const std::string& reason) {
  const ReasonTable table = installed.load();
  return table ? table(reason) : reason;
}

}  // namespace platform::prompt
