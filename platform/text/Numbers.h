#pragma once
// Locale-free number reading in the C run-time's manner. The process locale never
// changes what these return: "1.5" is one and a half under every LANG.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

// atof: leading blanks skipped, the longest valid prefix converted, 0.0 when there is none.
double crtAtof(std::string_view s);
// atoi/atol: leading blanks, optional sign, leading digits; 0 when there are none.
// Values beyond the range saturate as strtol does.
long crtAtol(std::string_view s);
// strtol/strtod with the end position: *consumed is the count of bytes used (0 = no number).
long crtStrtol(std::string_view s, std::size_t* consumed, int base = 10);
double crtStrtod(std::string_view s, std::size_t* consumed);

// Strict parsing: the whole text (blanks around it allowed) must be one number.
std::optional<double> parseDouble(std::string_view s);
std::optional<std::int64_t> parseInt(std::string_view s);

// Shortest text that reads back to the same double ("%.17g" style, '.' always the separator).
std::string doubleToText(double value);

}  // namespace platform::text
