#pragma once
// Zip archives on libzip: packing files into a new archive or adding them to an existing
// one (entries of the same name replaced), flat or with folder names; unpacking the entries
// that match a Windows file pattern into a folder, never outside it.

#include "Components/Brevin/rinex/PackingResult.h"

#include <functional>
#include <string>
#include <vector>

namespace rinex {

struct ZipPackOptions {
  bool withFolderNames = false;  // entries named by their whole path (without its root)
  // Receives a line for each step when the caller wants the run logged.
  std::function<void(const std::string&)> log;
};

// An archive that exists keeps its other entries. The archive is replaced whole when the
// run succeeded; otherwise it stays as it was.
PackingResult writeZip(const std::string& archive, const std::vector<std::string>& files,
                       const ZipPackOptions& options);

// The entry name a file gets.
std::string zipEntryName(const std::string& file, bool withFolderNames);

// Checks every entry first: one that is absolute, climbs with "..", or is a link refuses the
// whole archive and nothing is written. Existing files are replaced (never through a link).
PackingResult extractZip(const std::string& archive, const std::string& folder, const std::string& pattern);

}  // namespace rinex
