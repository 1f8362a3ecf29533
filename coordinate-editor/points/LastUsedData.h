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
// Empty when none is remembered.
std::string ReadLastUsedDirectory();
bool WriteLastUsedExtension(const std::string& extension);
bool WriteLastUsedDirectory(const std::string& folder);

// The folder of a path: up to its last separator ("\" or "/"), not included; a path with
// no separator after its first character is taken whole.
std::string FolderOfPath(const std::string& path);

}  // namespace mirel
