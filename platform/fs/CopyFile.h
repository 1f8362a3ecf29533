#pragma once
// Copying one file through the replacement of AtomicSave.h, the one file copy of the suite.
// Only a regular source is read (a FIFO never holds the copy, a device is refused, naming
// the file); the source counts among the files the copy reads, so a target that is the
// source under any name (a hard link, a link, a bind mount) is refused. The copy gets the
// source's permission bits and takes the target's place only when whole: a failure (a
// full disk) leaves an old target byte for byte and names the file and the reason.

#include "platform/fs/ReplaceRules.h"
#include "platform/fs/Result.h"

#include <string_view>

namespace platform::fs {

Result copyFile(std::string_view source, std::string_view target, const ReplaceRules& rules = {});

}  // namespace platform::fs
