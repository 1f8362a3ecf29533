/*
 * Turns raw entry names into their unpacked form and keeps the files and folders seen so far, so
 * that clashing entries are found.
 */
#include "Components/Brevin/rinex/EntryNames.h"

namespace rinex {

std::string unpackedEntryName(std::string_view raw, bool flaggedUtf8) {
  return safeEntryName(raw, entryNameCoding(raw, flaggedUtf8));
}

// All checks come before the first insert, so a refused entry changes neither set. With "a/b"
// stored as a file, "a/b/c" is refused at its prefix "a/b".
PackingResult ArchiveEntryNames::add(const std::string& name, bool folder) {
  // A safe name is relative parts joined by '/': the folders it lies in are its prefixes.
  for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
    if (files_.count(name.substr(0, slash)) != 0) return kPackingCannotWrite;
  }
  if (folder) {
    if (files_.count(name) != 0) return kPackingCannotWrite;
  } else {
    if (files_.count(name) != 0) return kPackingSameName;
    if (folders_.count(name) != 0) return kPackingCannotWrite;
  }
  for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
    folders_.insert(name.substr(0, slash));
  if (folder) folders_.insert(name);
  else files_.insert(name);
  return kPackingDone;
}

}  // namespace rinex
