#pragma once
// The folder and extension of the last save, remembered in "Mirel.INI" (section
// "LastUsedData") across runs.

#include <string>

namespace mirel {

inline constexpr const char* kMirelProfile = "Mirel.INI";
inline constexpr const char* kSectionLastUsedData = "LastUsedData";
// The user-ASCII template of the last import (read by the open dialog's template list).
inline constexpr const char* kKeyLastUsedTemplate = "LastUsedTemplate";

inline constexpr const char* kExtensionIvra = "ivr";
inline constexpr const char* kExtensionTesk8 = "tesk8";
inline constexpr const char* kExtensionTesk16 = "tesk16";
inline constexpr const char* kExtensionAscii = "txt";

// "*" when none is remembered; at most 31 characters.
std::string ReadLastUsedExtension();
// The folder as the disk holds it (kept through platform/fs's codec of stored paths, so a
// folder named in GBK bytes or holding a '\' comes back as written); empty when none is
// remembered or what is stored names nothing.
std::string ReadLastUsedDirectory();
bool WriteLastUsedExtension(const std::string& extension);
bool WriteLastUsedDirectory(const std::string& folder);

// The folder of a path of the disk's bytes: up to its last '/', not included ("a\b.tesk" is one
// name); empty for a path without a folder.
std::string FolderOfPath(const std::string& path);

}  // namespace mirel
