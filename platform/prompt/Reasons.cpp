#include "platform/prompt/Reasons.h"

#include "platform/process/InstalledHooks.h"
#include "platform/text/ShownName.h"

#include <type_traits>

namespace platform::prompt {

// The table is kept in platform/process: one for the whole process, whichever module installs
// or reads it.
static_assert(std::is_same_v<ReasonTable, process::hooks::ReasonTable>);

void setReasonTable(ReasonTable table) { process::hooks::reasonTable().store(table); }

std::string shownReason(const std::string& reason) {
  const ReasonTable table = process::hooks::reasonTable().load();
  // Without a table the names a reason holds still read as the user reads them.
  return table ? table(reason) : text::shownName(reason);
}

}  // namespace platform::prompt
