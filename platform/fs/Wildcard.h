#pragma once
// Windows file-name patterns: '*' and '?', compared without regard to ASCII case.
// "*.*" matches every name, with or without a dot; "*." matches names without one.

#include <string_view>

namespace platform::fs {

bool matchWildcard(std::string_view pattern, std::string_view name);
bool hasWildcard(std::string_view text);

}  // namespace platform::fs
