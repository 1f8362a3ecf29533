#pragma once
// Blank-separated numbers read from the front of a line, locale-free, as the C run-time's
// scanf reads "%d" and "%lf": leading blanks skipped, false when no number stands there.

#include <string_view>

namespace qc {

void skipBlanks(std::string_view& text);
bool readLong(std::string_view& text, long& value);
bool readDouble(std::string_view& text, double& value);

}  // namespace qc
