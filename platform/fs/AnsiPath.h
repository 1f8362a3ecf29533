#pragma once
// The engine text of a native path, handed out only where it leads back to that very path:
// the one codec of paths into GBK text. (GBK text back to a file: FileFromText.h.)

#include <optional>
#include <string>
#include <string_view>

namespace platform::fs {

// The engine text of a native path (the disk's bytes, a folder found on the disk), such that
// the resolver of GBK text (FileFromText.h) leads the text back to the same path. A part in
// UTF-8 gives its GBK text, a part in GBK bytes keeps its bytes. Without text, refusal names
// the path as it reads and why: a part that is neither UTF-8 nor GBK or holds a character
// GBK lacks, or a text that would lead to another file (a part in GBK bytes beside its UTF-8
// twin, a UTF-8 name holding a '\').
struct AnsiText {
  std::optional<std::string> text;
  std::string refusal;
};
AnsiText ansiFromNative(std::string_view nativePath);
// The same for one name of a native folder (a record that holds a file name beside the folder
// it is read in): its text where the resolver leads it back to that entry.
AnsiText ansiNameFromNative(const std::string& nativeFolder, std::string_view diskName);

}  // namespace platform::fs
