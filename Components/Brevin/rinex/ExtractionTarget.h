#pragma once
// Where an entry of an outside archive may be written: only below the target folder. Names
// that are absolute, carry a drive, climb with "..", or are empty are refused, and so is
// any symbolic link on the way (an entry is never written through a link).

#include "Components/Brevin/rinex/PackingResult.h"

#include <string>
#include <string_view>
#include <vector>

namespace rinex {

// How an archive holds an entry's name: as UTF-8 (so flagged, or plain ASCII), or in the
// code page of the machine that packed it, code page 936 here, where 0x5C may be the second
// byte of a character ("乗" is 0x81 0x5C) and is then no separator.
enum class EntryNameCoding { Utf8, CodePage };

// How an archive's name is read when the archive does not flag it as UTF-8 (a zip entry
// without the flag, every gzip name): as UTF-8 when it is UTF-8 (plain ASCII included), else
// in the code page.
EntryNameCoding entryNameCoding(std::string_view name, bool flaggedUtf8 = false);

// The entry name as relative path components joined by '/', or empty when it is unsafe.
// Either separator is taken where it stands as a character of its own. The parts of a
// code-page name become the UTF-8 path of their text; a part that is no code-page text keeps
// its bytes, unless one of them is a backslash (a path would take it for a separator).
std::string safeEntryName(std::string_view name, EntryNameCoding coding = EntryNameCoding::Utf8);

// The name of a single file (a gzip file's own name) as safeEntryName reads it; empty when it
// is unsafe or holds a separator, so names a folder too.
std::string safeFileName(std::string_view name, EntryNameCoding coding);

// Whether the name ends in a separator (a folder entry), read as safeEntryName reads it.
bool isFolderEntryName(std::string_view name, EntryNameCoding coding);

// Whether a safe entry name could be written below folder, changing nothing: every part of
// its path that exists is a real folder (no link), and the entry itself is no link (and, for a
// file, no folder). Checked for every entry before the first is written.
PackingResult checkExtraction(const std::string& folder, const std::string& entryName, bool isFolder);

// Creates the folders of a safe entry name below folder (none of them may be a link), adding
// each it makes to madeFolders, and gives the path to write; the file itself must be neither
// a link nor a folder.
PackingResult prepareExtraction(const std::string& folder, const std::string& entryName, bool isFolder,
                                std::string& path, std::vector<std::string>& madeFolders);

}  // namespace rinex
