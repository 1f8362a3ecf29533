/*
 * Asks the user database through the reentrant getpwuid_r, so that concurrent callers share no
 * static buffer; a failed lookup gives an empty name.
 */
#include "platform/process/LoginName.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform::process {

std::string loginName() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  if (size <= 0) size = 16384;
  std::vector<char> buffer(static_cast<std::size_t>(size));
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
    return {};
  // Copied into the result before the buffer goes.
  return found->pw_name;
}

}  // namespace platform::process
