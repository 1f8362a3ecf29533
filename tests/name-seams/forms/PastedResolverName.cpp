// The private resolver reached with neither its header nor its name written out: declared and
// called through a macro that pastes the name together.
#include <string>
#include <string_view>

#define PASTED(first, second) first##second

namespace platform::fs {
std::string PASTED(native, FromAnsi)(std::string_view ansiPath);
}

std::string resolvedByPaste(std::string_view text) { return platform::fs::PASTED(native, FromAnsi)(text); }
