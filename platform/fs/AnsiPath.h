#pragma once
// The native path of an ANSI path as Windows programs hand them over: GBK text (refused
// when it is no GBK), a drive letter through the drive map, either separator.

#include <string>
#include <string_view>

namespace platform::fs {

// "C:\Data\测量.tesk" (GBK) -> "<home>/Data/测量.tesk" (UTF-8); a path without a drive letter
// keeps its place with slashes for backslashes. "" for an empty path, text that is no GBK,
// or a drive the map does not hold.
std::string nativeFromAnsi(std::string_view ansiPath);

}  // namespace platform::fs
