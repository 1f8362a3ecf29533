#pragma once
// The fields of this library's own requests and replies (README.md): numbers as in
// maker/lkr106's payloads, texts with a length byte in front. Shared with the instrument
// simulator. No I/O.

#include "maker/lkr106/Payload.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace loadix107 {

inline void putU8(std::string& out, std::uint8_t value) { out += static_cast<char>(value); }

// A text of at most 255 bytes (longer texts are cut), its length byte first.
inline void putText(std::string& out, std::string_view text) {
  const std::size_t length = text.size() < 255 ? text.size() : 255;
  putU8(out, static_cast<std::uint8_t>(length));
  out.append(text.data(), length);
}

// Reads the fields of a payload in order; every read is false (and the value untouched) when
// the bytes are not there.
class WireReader {
 public:
  explicit WireReader(std::string_view bytes) : bytes_(bytes) {}
  bool u8(std::uint8_t& value) {
    if (at_ >= bytes_.size()) return false;
    value = static_cast<std::uint8_t>(bytes_[at_++]);
    return true;
  }
  bool u16(std::uint16_t& value) {
    if (!lkr106::getU16(bytes_, at_, value)) return false;
    at_ += 2;
    return true;
  }
  bool u32(std::uint32_t& value) {
    if (!lkr106::getU32(bytes_, at_, value)) return false;
    at_ += 4;
    return true;
  }
  bool text(std::string& value) {
    std::uint8_t length = 0;
    if (at_ >= bytes_.size() || bytes_.size() - at_ - 1 < static_cast<unsigned char>(bytes_[at_])) return false;
    u8(length);
    value.assign(bytes_.substr(at_, length));
    at_ += length;
    return true;
  }
  // The bytes not read yet.
  std::string_view rest() const { return bytes_.substr(at_); }
  bool atEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace loadix107
