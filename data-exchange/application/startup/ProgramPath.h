#pragma once
// Where the suite's other programs find the data exchange program for their import and
// export dialogs: string values "Path1", "Path2", ... under HKLM SOFTWARE\Terrak\Vexa, each
// a full path of the program as the stored-path codec keeps paths (platform/fs StoredPath.h).
// No Qt.

#include <string>

inline constexpr const char* kVexaProgramKey = "SOFTWARE\\Terrak\\Vexa";

// Records modulePath unless a string value of the key already holds it (letter case
// ignored); a new value is named "Path%d" with one more than the highest number ending a
// value name. False when nothing could be recorded (no path, the key not writable) or
// nothing was needed; failures are silent.
bool RecordProgramPath(const std::string& modulePath);
