#pragma once
// Fixed-width fields of RINEX lines. Texts are GBK bytes: a field never ends in half a
// character (the cut byte becomes a blank, so the field keeps its width), and a control
// character is written as a blank. Numbers follow the Windows run-time's printf rules,
// which the files were defined with.

#include "Components/Brevin/rinex/RinexTime.h"

#include <string>
#include <string_view>

namespace rinex {

inline constexpr const char* kLineEnd = "\r\n";

// text cut to width and padded with blanks on the right ("%-w.ws").
void appendLeft(std::string& out, std::string_view text, std::size_t width);
// text cut to width and padded with blanks on the left ("%w.ws").
void appendRight(std::string& out, std::string_view text, std::size_t width);
// A header line: content in columns 1 to 60, the label in 61 to 80, CR LF.
void appendHeaderLine(std::string& out, std::string_view content, std::string_view label);

// The 19-column number of navigation files: "% 19.12e" with the exponent letter D and a
// two-digit exponent; an exponent of three digits costs the last mantissa digit so the
// column layout holds. NaN and infinities give 19 blanks.
void appendNavDouble(std::string& out, double value);
// The 12-column number of ION ALPHA/BETA: "% 12.4e" with D; a two-digit exponent is
// followed by a blank. NaN and infinities give 12 blanks.
void appendNavDouble12_4(std::string& out, double value);

// An observation value in 14 columns with 3 decimals, exactly as CUtil::Double2String
// writes it (a wider number widens the field).
void appendObservationValue(std::string& out, double value);
// The same into the 14 bytes at field, for record writers; false (field untouched) when the
// number is wider than 14 columns.
bool writeObservationValue(char* field, double value);

// The epoch columns of observation records, "%3.2ld%3.2ld%3.2ld%3.2ld%3.2ld%11.7f" with the
// year modulo 100.
void appendEpochTime(std::string& out, const CalendarTime& time);
// An integer right-aligned in three columns ("%3ld").
void appendInteger3(std::string& out, long value);

}  // namespace rinex
