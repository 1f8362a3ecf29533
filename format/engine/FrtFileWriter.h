#pragma once
// Writes a FrtFormat as a format file: kind 1 the full form ("@t:FRT"), kind 2 the short
// form ("@frt_orig") for older instruments. Lines end in CR LF. The file is replaced in
// one step, so a failed write leaves the old file as it was. Answers an FrtCode.

#include <cstdint>

class FrtFormat;

class FrtFileWriter {
 public:
  // The short form looks its strings up with the format's searches, which move its cursor.
  // failedLine, when given, receives the number of the line a refused format stopped at
  // (0 on success and when the file itself could not be written).
  static int WriteFile(FrtFormat* format, const char* path, int fileKind, std::uint32_t* failedLine = nullptr);
};
