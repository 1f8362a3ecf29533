#pragma once
// The rest of the module's file functions, on Windows-form paths through the drive map:
// whether a pattern finds anything, how many files it lists, the files of one folder
// deleted or copied, the temporary folder's variables, a fresh temporary file, and how many serial ports the registry names.

#include <string>

namespace fileutil {

// TRUE when the name or wildcard pattern finds a file or folder; FALSE for null.
bool FileExists(const char* pattern);
// The files the pattern lists in its folder.
int CountFiles(const std::string& pattern);
// Deletes the folder's files (not its sub-folders), then the folder if it is empty.
bool DeleteFolderFiles(const std::string& folder);
// Copies the folder's files (not its sub-folders) into the target folder, made when missing.
bool CopyFolderFiles(const std::string& source, const std::string& target, bool failIfExists);
// Makes sure TMP names a temporary folder: kept when set, else taken from TEMP, else both
// set to the program's private temporary folder; FALSE when none is known. TMP or TEMP set
// but empty names no folder and counts as unset. Call it before other threads start: the
// environment is process-wide.
bool SetTempEnvironment();
// A new, empty file with the prefix in the folder (the private temporary folder when the
// folder is empty), made exclusively so no one else can take the name; "" on failure.
// The name is the caller's own copy.
std::string MakeTempFileName(const std::string& folder, const std::string& prefix);
// The number of values under HKLM "HARDWARE\DEVICEMAP\SERIALCOMM"; 0 without the key.
int CountSerialPorts();

}  // namespace fileutil
