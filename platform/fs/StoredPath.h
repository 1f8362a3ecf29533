#pragma once
// The one codec of paths kept as text in the registry or a profile (engine text, GBK): the
// suite folder, the shared folder, a server's module, a folder a dialog remembers. The read is
// the exact inverse of the write, for every path the disk can hold:
// - a part whose bytes are UTF-8 that GBK can hold is written as its GBK text, as a Windows
//   program of code page 936 wrote it ("/opt/测量/suite", "C:\测量");
// - any other part (a name in GBK bytes, bytes that are no text, a character GBK lacks, a '\'
//   in a drive path, a name that reads as such an escape) is written as its bytes in
//   hexadecimal between '<' and '>', which no Windows name holds: "<B2E2C1BF>".
// Reading takes an escaped part by its bytes, and a part of text by its UTF-8 spelling, or by
// the text's own GBK bytes where only those are on the disk (a value a Windows-style installer
// wrote for a folder named in code page 936). A text that is no GBK, or an escape that is no
// even run of hexadecimal digits, names nothing.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::fs {

// The path as this machine writes it, '/' between parts ("/home/u/测量" in GBK).
std::string storedPathText(const std::filesystem::path& path);
// The path in its drive form, through the drive map ("C:\测量"); the machine's form where no
// drive holds it.
std::string storedDrivePathText(const std::filesystem::path& path);
// A stored text of either form (or a path a Windows program stored, "C:\Data\"); none for text
// that names nothing.
std::optional<std::filesystem::path> pathFromStoredText(std::string_view text);

}  // namespace platform::fs
