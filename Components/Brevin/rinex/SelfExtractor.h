#pragma once
// A self-extracting program for POSIX systems: a sh stub that shows its caption and unpacks
// the zip archive appended to it (with unzip) into the folder given as its first argument,
// or the current folder. The archive's offsets count from the start of the program, so the
// program is itself a valid zip file. It stands where the Windows self-extracting builder
// made a Windows program; that builder's settings script ("SelfExtrZip.adx") has no use here.

#include "Components/Brevin/rinex/PackingResult.h"

#include <string>

namespace rinex {

// The stub for a caption.
std::string selfExtractorStub(const std::string& caption);

// Packs source into a zip archive, writes stub and archive to programPath (replaced whole or
// not at all) and makes it executable. Sources beyond 4 GiB are refused.
PackingResult writeSelfExtractor(const std::string& source, const std::string& programPath, const std::string& caption);

}  // namespace rinex
