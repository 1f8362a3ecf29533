#pragma once
// The name of the user the process runs as (the Windows user name of GetUserName): the
// login name of the effective user id, UTF-8; empty when the user database has no entry.

#include <string>

namespace platform::process {
std::string loginName();
}
