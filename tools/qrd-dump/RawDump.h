#pragma once
// What the raw readers make of a file, as text lines: the scan's findings, every record a
// reader hands its sink, the record counters and the results of both passes. The line forms
// are those of the generator's manifest (tools/qrdgen/README.md).

#include <string>
#include <vector>

namespace qrddump {

// Reads path with the reader of its generation (by the file check): a scan pass, then a
// conversion pass with counting on. An empty list when neither reader accepts the file.
std::vector<std::string> dumpRawFile(const std::string& path);

}  // namespace qrddump
