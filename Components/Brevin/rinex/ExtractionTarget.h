#pragma once
// Where an entry of an outside archive may be written: only below the target folder. Names
// that are absolute, carry a drive, climb with "..", or are empty are refused, and so is
// any symbolic link on the way (an entry is never written through a link).

#include "Components/Brevin/rinex/PackingResult.h"

#include <string>
#include <string_view>

namespace rinex {

// The entry name as relative path components joined by '/', or empty when it is unsafe.
// Either separator is taken.
std::string safeEntryName(std::string_view name);

// Creates the folders of a safe entry name below folder (none of them may be a link) and
// gives the path to write; the file itself must not be a link either.
PackingResult prepareExtraction(const std::string& folder, const std::string& entryName, bool isFolder,
                                std::string& path);

}  // namespace rinex
