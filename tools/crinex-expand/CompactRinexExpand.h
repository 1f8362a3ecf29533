#pragma once
// Test-only: restores a RINEX 2 observation file from its Compact RINEX 1.0 form, written
// from the published method independently of the compressor in Components/Brevin/rinex.
// Output lines end with LF and carry no trailing blanks.

#include <functional>
#include <string>
#include <string_view>

namespace crinexexpand {

// The restored file; false with a message naming the compact line when the text does not
// follow the method.
bool expand(std::string_view compact, std::string& rinex, std::string& error);

// The same line by line (without line ends), for files too large to hold twice.
using LineSink = std::function<void(std::string_view line)>;
bool expand(std::string_view compact, const LineSink& sink, std::string& error);

}  // namespace crinexexpand
