#pragma once
// Line walking over a byte buffer that is not zero-terminated (a mapped file): line ends
// are LF, CR, or CR LF taken as one.

#include <cstdint>

class CAsciiFileHelper {
 public:
  CAsciiFileHelper() = default;
  CAsciiFileHelper(const CAsciiFileHelper&) = default;
  CAsciiFileHelper& operator=(const CAsciiFileHelper&) = default;
  virtual ~CAsciiFileHelper() = default;

  // The first character of the next line, offset advanced to it. Null, offset unchanged,
  // for an empty buffer, an offset at or past its end, a null pointer, no line end before
  // the end of the buffer, or nothing after the line end.
  static const unsigned char* GoToNextLine(std::uint32_t size, std::uint32_t& offset, const unsigned char* p);
  // Characters from p up to the line end (p itself always counts), plus 1 for CR or LF or
  // 2 for CR LF when withLineEnd; up to the end of the buffer when no line end follows.
  // -1 for an empty buffer, an offset at or past its end or a null pointer.
  static std::int32_t GetRestSizeOfThisLine(std::uint32_t size, const std::uint32_t& offset,
                                            const unsigned char* p, bool withLineEnd);
};
