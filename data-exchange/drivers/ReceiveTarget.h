#pragma once
// The PC file a receive is to write, looked at before anything is asked of the instrument: a
// file the receive must not replace (one this or another program holds open, a link to a file
// this program reads, a read-only file, what is no regular file) is refused there, with the box
// that names the file and the reason, so the user is told at once and no data leaves the
// instrument for a file that cannot take it.

#include <string>

namespace drivers {

// 1 when a receive may write the PC file at drivePath (drive form; nothing there yet counts);
// 0 after the box naming it and why not.
int MayReceiveInto(const std::string& drivePath);

// Whether a receive of the instrument node sourceData into the target targetData would put
// several items (a folder, a whole medium, a folder of code lists or jobs) into one named PC
// file (TID_NAMED_FILE), where each would replace the one before it.
bool FolderIntoNamedFile(int sourceData, int targetData);
// The box that refuses it before anything is received, naming the instrument's folder (a tree
// path, engine text) and the named file (drive form).
void RefuseFolderIntoNamedFile(const std::string& source, const std::string& target);

}  // namespace drivers
