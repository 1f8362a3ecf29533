#pragma once
// Whole-folder copy and delete. Neither ever follows a symbolic link: a link is copied
// or removed as a link. Copying a folder into itself (or below itself) is refused.

#include "platform/fs/Result.h"

#include <string_view>

namespace platform::fs {

Result copyRecursive(std::string_view source, std::string_view destination);
Result removeRecursive(std::string_view path);

}  // namespace platform::fs
