#pragma once
// The native path of an ANSI path as Windows programs hand them over: GBK text (refused
// when it is no GBK), a drive letter through the drive map, either separator.

#include <optional>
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

// The other way: the engine text of a native path (the disk's bytes, a folder found on the
// disk), such that nativeFromAnsi leads the text back to the same path. A part in UTF-8 gives
// its GBK text, a part in GBK bytes keeps its bytes. Without text, refusal names the path as
// it reads and why: a part that is neither UTF-8 nor GBK or holds a character GBK lacks, or a
// text that would lead to another file (a part in GBK bytes beside its UTF-8 twin, a UTF-8
// name holding a '\').
struct AnsiText {
  std::optional<std::string> text;
  std::string refusal;
};
AnsiText ansiFromNative(std::string_view nativePath);
// The same for one name of a native folder (a record that holds a file name beside the folder
// it is read in): its text where nativeFromAnsiName leads it back to that entry.
AnsiText ansiNameFromNative(const std::string& nativeFolder, std::string_view diskName);

}  // namespace platform::fs
