#pragma once
// The byte forms of the conversion state files (".M2R", ".M2Q"): fields written back to back in
// little-endian order, and a reader of them that never goes past the end of its bytes.

#include "Components/Basics/LittleEndian.h"
#include "Components/Basics/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace statebytes {

inline void putU32(std::string& out, std::uint32_t value) {
  unsigned char bytes[4];
  basics::le::putU32(bytes, value);
  out.append(reinterpret_cast<const char*>(bytes), 4);
}

// The text and its terminating zero.
inline void putText(std::string& out, const CString& text) {
  out.append(text.c_str(), std::strlen(text.c_str()));
  out.push_back('\0');
}

// A block with GetSize () and Save (buffer).
template <typename Block>
void putBlock(std::string& out, const Block& block) {
  std::string bytes(block.GetSize(), '\0');
  block.Save(reinterpret_cast<unsigned char*>(bytes.data()));
  out += bytes;
}

// Reads the fields back to back, refusing to go past the end.
class Reader {
 public:
  explicit Reader(const std::string& bytes)
      : at_(reinterpret_cast<const unsigned char*>(bytes.data())), left_(bytes.size()) {}

  bool u32(std::uint32_t& value) {
    if (left_ < 4) return false;
    value = basics::le::getU32(at_);
    skip(4);
    return true;
  }
  bool i32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!u32(raw)) return false;
    value = static_cast<std::int32_t>(raw);
    return true;
  }
  // size bytes as they stand.
  bool raw(void* value, std::size_t size) {
    if (left_ < size) return false;
    std::memcpy(value, at_, size);
    skip(size);
    return true;
  }
  bool text(CString& value) {
    const void* end = std::memchr(at_, 0, left_);
    if (!end) return false;
    const std::size_t length = static_cast<const unsigned char*>(end) - at_;
    value.assign(reinterpret_cast<const char*>(at_), length);
    skip(length + 1);
    return true;
  }
  // A block whose Load (buffer, length, &consumed) tells how many bytes it took.
  template <typename Block>
  bool sized(Block& block) {
    std::size_t used = 0;
    if (!block.Load(at_, left_, &used)) return false;
    skip(used);
    return true;
  }
  // A block whose Load (buffer, length) reads GetSize () bytes.
  template <typename Block>
  bool measured(Block& block) {
    if (!block.Load(at_, left_)) return false;
    const std::size_t size = block.GetSize();
    if (size > left_) return false;
    skip(size);
    return true;
  }
  // A block of fixed size whose Load (buffer) reads GetSize () bytes.
  template <typename Block>
  bool fixed(Block& block) {
    if (left_ < block.GetSize() || !block.Load(at_)) return false;
    skip(block.GetSize());
    return true;
  }
  const unsigned char* at() const { return at_; }
  std::size_t left() const { return left_; }
  void skip(std::size_t count) {
    at_ += count;
    left_ -= count;
  }
  bool done() const { return left_ == 0; }

 private:
  const unsigned char* at_;
  std::size_t left_;
};

}  // namespace statebytes
