#include "platform/prompt/Reasons.h"

#include "platform/text/ShownName.h"

#include <atomic>

namespace platform::prompt {

namespace {

std::atomic<ReasonTable> installed{nullptr};

}  // namespace

void setReasonTable(ReasonTable table) { installed.store(table); }

std::string shownReason(const std::string& reason) {
  const ReasonTable table = installed.load();
  // Without a table the names a reason holds still read as the user reads them.
  return table ? table(reason) : text::shownName(reason);
}

}  // namespace platform::prompt
