#pragma once
// The version section of a suite binary: the build adds a section ".nvx_version" to every
// program and library of the suite (cmake/TerrakVersionSection.cmake) holding lines
// "Name=value" (ASCII, LF or CR LF, ending at a zero byte). It is read from the file's ELF section headers
// without loading the binary, from regular files only, every size and offset checked
// against the file before it is read: a damaged or hostile file gives an error naming the
// file and the offset, never a read beyond it or an unbounded allocation.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace qv32220 {

inline constexpr std::string_view kVersionSectionName = ".nvx_version";

struct VersionValues {
  // Value names as written (looked up without regard to case by the caller).
  std::map<std::string, std::string> values;
  std::string error;  // empty on success
};

// The values of the file's version section; error set when the file is no readable
// 64-bit little-endian ELF file, is damaged, or holds no such section.
VersionValues readVersionSection(std::string_view path);

// The values of a section's text; error names the offset of the first bad line.
VersionValues parseVersionText(std::string_view text, std::string_view where);

}  // namespace qv32220
