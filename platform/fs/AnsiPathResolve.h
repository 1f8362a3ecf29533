#pragma once
// platform/fs's own: the native path of an ANSI path as Windows programs hand them over, for
// the codec of AnsiPath.h, which proves a text leads back before handing it out. Included by
// platform/fs alone (and its tests); elsewhere GBK text becomes a file through FileFromText.h,
// refused with its reason, and a file's text comes from AnsiPath.h. The house-rule check
// (tests/name-seams) names every reference to these outside platform/fs.

#include <string>
#include <string_view>

namespace platform::fs {

// "C:\Data\测量.tesk" (GBK) -> "<home>/Data/测量.tesk" (UTF-8); a path without a drive letter
// keeps its place with slashes for backslashes. "" for an empty path, text that is no GBK,
// or a drive the map does not hold. A part is spelt in UTF-8 unless the disk holds it only in
// the text's GBK bytes (a file or folder named by a program of code page 936): then the path
// takes those bytes. Where the disk holds both spellings, the GBK bytes are the text's own
// name, as fileFromGbkText takes them: the UTF-8 twin has no GBK text (ansiFromNative).
std::string nativeFromAnsi(std::string_view ansiPath);
// The native path of one GBK name inside a native folder, its part spelt by the same rule:
// for the many names of one folder, whose path is mapped once. "" for text that is no GBK or
// holds a separator.
std::string nativeFromAnsiName(const std::string& nativeFolder, std::string_view ansiName);

}  // namespace platform::fs
