#pragma once
// Plain text log files and the library's general formatter. Text files are descriptors
// opened for reading and writing; kInvalidTextFile stands for failure.

#include <string>

namespace Qmt {

inline constexpr int kInvalidTextFile = -1;

// printf-style formatting (Windows run-time number rules) into text; 0, or -1 when no
// memory could be had (text then empty).
long Format(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

// truncate: a new empty file (created or emptied). create alone: opened or created and
// positioned at its end. Neither: an existing file only, at its start.
int OpenTextFile(const char* name, bool create, bool truncate);
// Nothing for the invalid descriptor; flush writes the system's buffers to disk first.
void CloseTextFile(int file, bool flush);
// With timeStamp the local time "dd.mm.yyyy hh:mm:ss.mmm " first, then the text, then
// CR LF when newLine is set. False when any byte could not be written.
bool WriteToFile(int file, const char* text, bool timeStamp, bool newLine);
// Appends one time-stamped line (at most 1023 characters of text) to the file, creating
// it when missing.
bool WriteToLog(const char* fileName, const char* format, ...) __attribute__((format(printf, 2, 3)));

// "(hr = 80004005 : 'Unspecified error')": the status code and its description.
std::string GetErrorMessage(long status);

}  // namespace Qmt
