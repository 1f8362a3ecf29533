#pragma once
// What the lines of a format file can carry, checked alike by the writer before it writes
// and by the reader when it reads, so that every file that opens can be saved again.

#include <cmath>
#include <string_view>

// The header texts, the name and the default texts stand each on a line of its own, with
// nothing to escape a line break: a carriage return there would end the line on the
// instrument side.
inline bool FrtHoldsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// A scale factor is written in decimals; an infinite or undefined factor has no such text.
inline bool FrtScaleWritable(double scale) { return std::isfinite(scale); }
