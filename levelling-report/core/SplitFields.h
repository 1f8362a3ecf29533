#pragma once
// Cutting a line of a level data file into its fields.

#include <string>
#include <vector>

namespace quenta {

// Empties fields, then splits text at separator: leading white space and trailing CR/LF
// are dropped first; runs of separators give no empty fields. A text without the
// separator, or whose first separator stands at position 0, gives no fields at all.
void SplitFields(const std::string& text, std::vector<std::string>& fields, char separator);

// Leading and trailing blanks, tabs, CR and LF removed.
std::string trimmed(const std::string& text);

}  // namespace quenta
