#pragma once
// The read-modify-write every profile change goes through: an exclusive flock on a lock
// file beside the INI file, then the current text, then an atomic replace. Two programs
// changing different keys of one file at the same moment both keep their change.

#include "platform/profile/IniDocument.h"

#include <functional>
#include <string>

namespace platform::profile {

// Loads path (a missing file is empty), lets edit change the document and saves it when it
// changed. Returns "" on success, else a message naming the file and the reason.
std::string editLocked(const std::string& path, const std::function<void(IniDocument&)>& edit);

// The document as it is on disk now; a missing or unreadable file reads as empty.
IniDocument loadForReading(const std::string& path);

}  // namespace platform::profile
