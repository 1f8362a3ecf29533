/*
 * Turns a drive path into the disk's bytes or a refusal with its reason, through one resolver call
 * whose callers differ only in whether the last part may be new.
 */
#include "data-exchange/application/fileutil/PcFile.h"

#include "platform/fs/FileFromText.h"

#include <cerrno>
#include <cstring>

namespace fileutil {

namespace {

PcFile resolved(const std::string& drivePath, platform::fs::LastPart last) {
  if (drivePath.empty()) return {{}, "no file named", true};
  const platform::fs::FileFromText found = platform::fs::fileFromText(drivePath, "/", last);
  if (!found) {
    // The resolver ends a refusal of a name that leads to nothing with the system's reason.
    const std::string nothing = std::strerror(ENOENT);
    // The size test must come first, since the subtraction would wrap for a refusal shorter than
    // the reason. The match depends on the refusal ending in the same strerror text.
    const bool missing = found.refusal.size() >= nothing.size() &&
                         found.refusal.compare(found.refusal.size() - nothing.size(), nothing.size(), nothing) == 0;
    return {{}, found.refusal, missing};
  }
  return {found.file->path().string(), {}, false};
}

}  // namespace

PcFile ExistingPcFile(const std::string& drivePath) { return resolved(drivePath, platform::fs::LastPart::Existing); }

PcFile PcFileToWrite(const std::string& drivePath) { return resolved(drivePath, platform::fs::LastPart::MayBeNew); }

std::string NativePcPath(const std::string& drivePath) { return PcFileToWrite(drivePath).native; }

}  // namespace fileutil
