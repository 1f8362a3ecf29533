#pragma once
// The file a PC path of the program's trees and drivers names. Those paths are Windows-form
// ("C:\Data\job.txt": the disk's bytes, or a name as the user reads it), and they reach the
// disk only through platform/fs's one resolver of text (FileFromText.h), part by part: a text
// that names nothing, or that could name two files (a\b.txt beside a folder a holding b.txt,
// A.txt beside a.txt), is refused with its reason, never taken for one of them.

#include <string>

namespace fileutil {

struct PcFile {
  std::string native;    // the disk's bytes; empty when refused
  std::string refusal;   // why, naming the file as the user reads it
  bool missing = false;  // refused because nothing stands there (not because of two names)
  explicit operator bool() const { return !native.empty(); }
};

// The file or folder that stands at the path.
PcFile ExistingPcFile(const std::string& drivePath);
// The same, or a new name (its last part's bytes) in a folder that stands there: a target.
PcFile PcFileToWrite(const std::string& drivePath);
// The native path of an existing entry or of a new name, empty when refused: for callers
// whose failure is their own (a missing file tested, a target not made).
std::string NativePcPath(const std::string& drivePath);

}  // namespace fileutil
