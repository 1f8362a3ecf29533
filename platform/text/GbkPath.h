#pragma once
// The one place where paths and engine text meet. A path is a std::filesystem::path whose
// bytes are the file system's (UTF-8 here); engine text is GBK. A file name written into a
// record, or a folder the registry holds, crosses here and nowhere else, and a text that
// the other side cannot hold is refused, never turned into '?'.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

// Empty when gbk holds a byte sequence that is no GBK character.
std::optional<std::filesystem::path> pathFromGbk(std::string_view gbk);
// Empty when the path is no valid UTF-8 or holds a character GBK cannot represent ("😀").
std::optional<std::string> gbkFromPath(const std::filesystem::path& path);
// A name or path read from the disk as engine text by how it reads (ShownName.h: a part in
// GBK bytes as its characters), for a record or a message that carries the name as text.
// Empty when a part is neither UTF-8 nor GBK, or holds a character GBK cannot represent.
// The text names no file: the file is opened by the bytes the name came with.
std::optional<std::string> gbkFromDiskName(std::string_view name);

}  // namespace platform::text
