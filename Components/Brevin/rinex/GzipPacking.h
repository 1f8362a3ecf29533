#pragma once
// gzip files on zlib: one file packed into a gzip file that carries its name, and a gzip
// file (one or more members) unpacked into a folder under the name it carries, or under its
// own name without ".gz" when it carries none. A carried name with a folder part is
// refused. Targets are replaced whole or not at all.

#include "Components/Brevin/rinex/PackingResult.h"

#include <string>

namespace rinex {

PackingResult writeGzip(const std::string& source, const std::string& gzipPath);
// unpacked gets the path written.
PackingResult extractGzip(const std::string& gzipPath, const std::string& folder, std::string* unpacked = nullptr);

}  // namespace rinex
