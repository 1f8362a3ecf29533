#pragma once
// Reads a format file (full "@t:FRT" or short "@frt_orig" form) into a FrtFormat. Answers
// an FrtCode; on a failure the format's read state holds the number of the failing line.
// Lines may end in CR LF or LF; a line longer than kMaxLineLength is refused, and so is
// what the writer would refuse to write (FrtWritable.h): a carriage return left inside a
// header, name or default line, a scale factor beyond the range of a double. Only a
// regular file of at most 16 MiB is read: a FIFO, a device or a larger file answers
// kFrtCannotOpen at once.

#include <cstddef>

class FrtFormat;

class FrtFileReader {
 public:
  static constexpr std::size_t kMaxLineLength = 2046;

  // The first line and, for a full file, the seven header lines. keepTexts stores the
  // header texts in the format; fullFileRequired refuses a short file.
  static int ReadHeader(FrtFormat* format, const char* path, bool keepTexts, bool fullFileRequired);
  // The whole file, then the check that every required unit, scale and default line was
  // there. After ReadHeader the header lines are skipped instead of read again. Each body
  // line is echoed to standard output unless echoLines is false (a console program whose
  // standard output carries its own messages).
  static int ReadFile(FrtFormat* format, const char* path, bool keepTexts, bool fullFileRequired,
                      bool echoLines = true);
};
