#pragma once
// Path helpers every driver uses on Windows-form paths ("C:\Data\job.tesk").

#include <string>

namespace drivers {

// folder + name with one backslash between; a drive root ("C:\") takes the name as it is.
void JoinPath(const std::string& folder, const std::string& name, std::string* out);
// The file's title: the part after the last backslash, less its extension.
int PathTitle(const std::string& path, std::string* out);
// A name in the program's private temporary folder (drive form) that keeps the path's file
// name with the extension replaced; FALSE when there is no temporary folder or no name.
int MakeTempNameWithExt(const std::string& path, const std::string& extension, std::string* out);
// The same with the extension taken from the string table (387 ".crf", 388 ".tmp", 392 ".tesk").
int MakeTempName(const std::string& path, int extensionId, std::string* out);
// A file error about the PC file at drivePath as the user sees it: the machine's own path of
// the file, and of the temporary file beside it that stands for it until the end, become
// drivePath ("C:\full\BIG.mdt: cannot write: No space left on device").
std::string FileErrorInDriveForm(const std::string& drivePath, const std::string& error);
// The same, only for an error about that file (or the temporary file beside it); empty for an
// error about another one, such as a library's private working file, which is never shown.
std::string FileErrorAboutFile(const std::string& drivePath, const std::string& error);

}  // namespace drivers
