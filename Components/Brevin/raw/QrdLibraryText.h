#pragma once
// The raw readers' failure texts from the library's string table.

#include <string>
#include <string_view>

namespace qrd {

inline constexpr unsigned kMessageInvalidSource = 1014;
inline constexpr unsigned kMessageInvalidMainVersion = 1022;

// "Invalid or defect source file : <path>".
std::string invalidSourceText(std::string_view path);
// "Invalid main version ( <version> ) in QRD file.".
std::string invalidMainVersionText(long version);

}  // namespace qrd
