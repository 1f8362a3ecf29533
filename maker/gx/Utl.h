#pragma once
// The utility library's calls: 8-bit (GBK) text to wide text and back, and the split of a
// modified Julian date into its calendar parts.

#include <string>
#include <string_view>

namespace UTL {

std::wstring AsciiToUnicode(std::string_view text);
// A character GBK cannot hold becomes '?'.
std::string UnicodeToAscii(std::wstring_view text);

}  // namespace UTL

namespace Unit {

// Splits a modified Julian date (days since 17.11.1858 0 h) into its parts; the seconds
// keep their fraction. A date of 0 or below (none stored) gives every part 0.
void SetMjd(double mjd, int& year, int& month, int& day, int& hour, int& minute, double& second);

}  // namespace Unit
