#pragma once
// The program's two settings files: the profile file (named like the application title,
// without an extension, in the Windows folder or the program's folder) and the shared
// CORVEX_AL.INI in the Windows folder. A file is taken when it is a regular file that can be
// read; the profile file in the program's folder is never the running program itself (on
// this system the program's file has no extension either, so it has the profile file's
// name). A missing file is created in the Windows folder; a name taken by a folder, FIFO or
// device there is refused, never replaced, and the path stays empty.

#include <functional>
#include <string>

namespace fenlo {

// Writes a new file's defaults; false when it could not.
using WriteDefaults = std::function<bool(const std::string& path)>;

// The program's folder as the settings search sees it: the running program's, unless a test
// or the start-up set another.
std::string programFolder();
void setProgramFolder(const std::string& folder);

// The profile file called name: the Windows folder's, else the program folder's, else a new
// one in the Windows folder with writeDefaults' values; empty when none can be had.
std::string locateProfileFile(const std::string& name, const WriteDefaults& writeDefaults);
// CORVEX_AL.INI in the Windows folder, created with its port section when missing.
std::string locateSharedIniFile();

// The defaults the document writes into a new profile file, and the main frame's.
bool writeDocumentDefaults(const std::string& path);
bool writePlacementDefaults(const std::string& path);

}  // namespace fenlo
