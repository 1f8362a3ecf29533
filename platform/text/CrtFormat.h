#pragma once
// printf with the Windows C run-time's rules, which the suite's files depend on:
//  - exponents have at least three digits: "%e" of 12345.678 is "1.234568e+004";
//  - the 0 flag pads strings and characters with zeros: "%08s" of "12" is "00000012";
//  - an exact half rounds away from zero in %f, %e, %g: "%.0f" of 2.5 is "3".
// Everything else follows printf: flags - + space # 0, width and precision (also *),
// length modifiers h hh l ll I64 I32 z, conversions d i u o x X c s f F e E g G p n-less %.
// The process locale is never consulted.

#include <cstdarg>
#include <string>

namespace platform::text {

std::string crtFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string crtVFormat(const char* format, va_list args);

}  // namespace platform::text
