/*
 * Walks a byte buffer line by line through a pointer and an offset that the caller keeps in step:
 * one function moves both to the next line, the other measures the line they stand on.
 */
#include "Components/Brevin/qc/AsciiFileHelper.h"

namespace {

bool isLineEnd(unsigned char c) { return c == '\r' || c == '\n'; }

}  // namespace

const unsigned char* CAsciiFileHelper::GoToNextLine(std::uint32_t size, std::uint32_t& offset,
                                                    const unsigned char* p) {
  if (size == 0 || offset >= size || !p) return nullptr;
  std::uint32_t at = offset;
  // p - offset is the first byte of the buffer, which holds only while p points at byte number
  // offset.
  const unsigned char* start = p - offset;
  while (at < size && !isLineEnd(start[at])) ++at;
  if (at >= size) return nullptr;
  // In "AB\r\nCD" from offset 0, at stops at 2, goes to 3 over the CR and then to 4, the C.
  if (start[at] == '\r' && at + 1 < size && start[at + 1] == '\n') ++at;
  ++at;
  if (at >= size) return nullptr;
  offset = at;
  return start + at;
}

std::int32_t CAsciiFileHelper::GetRestSizeOfThisLine(std::uint32_t size, const std::uint32_t& offset,
                                                     const unsigned char* p, bool withLineEnd) {
  if (size == 0 || offset >= size || !p) return -1;
  const std::uint32_t rest = size - offset;
  std::uint32_t count = 1;
  while (count < rest && !isLineEnd(p[count])) ++count;
  if (count >= rest) return static_cast<std::int32_t>(rest);
  if (!withLineEnd) return static_cast<std::int32_t>(count);
  if (p[count] == '\r' && count + 1 < rest && p[count + 1] == '\n') return static_cast<std::int32_t>(count + 2);
  return static_cast<std::int32_t>(count + 1);
}
