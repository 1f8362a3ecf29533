#pragma once
// Which lines of a file loaded for sending the instrument can take, by kind of data.

#include <string_view>

namespace halvo {

enum class DataKind { StakeOut, CrossSections, Alignment, ControlPoints };

// The record mark that ends every record of the kind: "!", "#", "$", "&".
const char* recordMark(DataKind kind);
// The file extension of the kind: "str", "css", "hln", "fpt".
const char* kindExtension(DataKind kind);
// The kind's name (string ids 61492 .. 61495).
unsigned kindTextId(DataKind kind);

// Exactly four commas; control points need a name and X, Y above 0; alignment lines a
// chainage not below 0, a type code 0 .. 3, a radius other than 0 and X, Y above 0. Other
// kinds send nothing.
bool ValidateSendLine(std::string_view line, DataKind kind);

}  // namespace halvo
