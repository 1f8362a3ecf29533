#pragma once
// Helpers both raw readers' record readers share: a record's own bytes as an image, the
// checksum at an offset, and a cursor over the optional blocks that never passes the record's
// length.

#include "Components/Brevin/raw/QrdFrame.h"
#include "Components/Brevin/raw/QrdImage.h"

#include <cstddef>
#include <cstdint>

namespace qrd {

// The record's first length bytes and its checksum.
inline QrdImage imageOf(const unsigned char* r, std::size_t length) {
  QrdImage image(length + 2);
  image.put(0, r, length + 2);
  return image;
}

// 1 when the checksum word at offset at holds for the bytes before it.
inline bool checksumAt(const unsigned char* r, std::size_t at) {
  return RecordChecksum(r + 2, static_cast<unsigned short>(at), loadU16(r + at)) == 1;
}

class BlockCursor {
 public:
  BlockCursor(const unsigned char* r, std::uint16_t length, std::size_t at) : r_(r), end_(length), at_(at) {}
  // Copies the next size bytes to place of target; false when they pass the record's length.
  bool take(QrdImage& target, std::size_t place, std::size_t size) {
    if (!fits(size)) return false;
    target.put(place, r_ + at_, size);
    at_ += size;
    return true;
  }
  bool fits(std::size_t size) const { return at_ <= end_ && end_ - at_ >= size; }
  std::uint8_t u8() { return r_[at_++]; }
  std::uint16_t u16() {
    const std::uint16_t v = loadU16(r_ + at_);
    at_ += 2;
    return v;
  }
  std::uint32_t u32() {
    const std::uint32_t v = loadU32(r_ + at_);
    at_ += 4;
    return v;
  }
  void skip(std::size_t n) { at_ += n; }
  std::size_t at() const { return at_; }
  // The checksum follows the blocks read.
  bool checksumHolds() const { return at_ <= end_ && checksumAt(r_, at_); }
  std::uint16_t checksum() const { return loadU16(r_ + at_); }

 private:
  const unsigned char* r_;
  std::size_t end_;
  std::size_t at_;
};

}  // namespace qrd
