#pragma once
// Plain text log files and the library's general formatter. Text files are descriptors
// opened for reading and writing; kInvalidTextFile stands for failure.

#include <string>

namespace Qmt {

inline constexpr int kInvalidTextFile = -1;

// printf-style formatting (Windows run-time number rules) into text; 0, or -1 when no
// memory could be had (text then empty).
long Format(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Opened for reading and writing, unshared (a file another program holds is refused).
// truncate: a new empty file, which replaces an old one when it is closed (an old file is
// never emptied in place: a hard link to it keeps its bytes, a failed write keeps it).
// create alone: opened at its end (platform/fs's append: never through a link) or created.
// Neither: an existing file only, at its start.
int OpenTextFile(const char* name, bool create, bool truncate);
// Nothing for the invalid descriptor; flush writes the system's buffers to disk first. A new
// file of truncate takes the old one's place now.
void CloseTextFile(int file, bool flush);
// With timeStamp the local time "dd.mm.yyyy hh:mm:ss.mmm " first, then the text, then
// CR LF when newLine is set. False when any byte could not be written.
bool WriteToFile(int file, const char* text, bool timeStamp, bool newLine);
// Appends one time-stamped line (at most 1023 characters of text) to the file, creating
// it when missing, through platform/fs's append: never through a link, never to a file
// another program holds, and a line the disk cannot take is taken back whole.
bool WriteToLog(const char* fileName, const char* format, ...) __attribute__((format(printf, 2, 3)));

// "(hr = 80004005 : 'Unspecified error')": the status code and its description.
std::string GetErrorMessage(long status);

}  // namespace Qmt
