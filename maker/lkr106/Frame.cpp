/*
 * Turns a Frame into wire bytes and rebuilds frames from bytes fed in one at a time. Both
 * directions run the same CRC over SEQ, TYPE, LEN and payload, without the SOH. The decoder moves
 * from Hunt through Header to Body and returns to Hunt after each whole or damaged frame.
 */
#include "maker/lkr106/Frame.h"

namespace lkr106 {

std::uint16_t crc16(std::string_view bytes) {
  std::uint16_t crc = 0xFFFF;
  for (char c : bytes) {
    // Bits go in highest first, so each byte enters at the top of the register.
    crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(c) << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x8000) != 0 ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021) : static_cast<std::uint16_t>(crc << 1);
  }
  return crc;
}

std::string encodeFrame(const Frame& frame) {
  std::string covered;
  covered += static_cast<char>(frame.seq);
  covered += static_cast<char>(frame.type);
  covered += static_cast<char>(frame.payload.size() & 0xFF);
  covered += static_cast<char>((frame.payload.size() >> 8) & 0xFF);
  covered += frame.payload;
  const std::uint16_t crc = crc16(covered);
  std::string out(1, kSoh);
  out += covered;
  out += static_cast<char>(crc & 0xFF);
  out += static_cast<char>(crc >> 8);
  return out;
}

// Leaves frame_ alone, so frame() still holds the result after feed has reset itself.
void FrameDecoder::reset() {
  state_ = State::Hunt;
  skipped_ = false;
  header_.clear();
  body_.clear();
  length_ = 0;
}

DecodeEvent FrameDecoder::feed(char byte) {
  switch (state_) {
    case State::Hunt:
      if (byte == kSoh) {
        state_ = State::Header;
        header_.clear();
      } else {
        skipped_ = true;
      }
      return DecodeEvent::None;
    case State::Header:
      header_ += byte;
      if (header_.size() < 4) return DecodeEvent::None;
      // Low byte first: 00 02 is 512 and passes, 01 02 is 513 and is refused before any payload is
      // collected.
      length_ = static_cast<unsigned char>(header_[2]) | (static_cast<std::size_t>(static_cast<unsigned char>(header_[3])) << 8);
      if (length_ > kMaxPayload) {
        reset();
        return DecodeEvent::Damaged;
      }
      body_.clear();
      state_ = State::Body;
      return DecodeEvent::None;
    case State::Body: {
      body_ += byte;
      // The two extra bytes are the CRC; with length 0 they are the whole body.
      if (body_.size() < length_ + 2) return DecodeEvent::None;
      const std::string covered = header_ + body_.substr(0, length_);
      const std::uint16_t crc = static_cast<std::uint16_t>(static_cast<unsigned char>(body_[length_]) |
                                                           (static_cast<unsigned char>(body_[length_ + 1]) << 8));
      const bool good = crc == crc16(covered);
      if (good) {
        frame_.seq = static_cast<std::uint8_t>(header_[0]);
        frame_.type = static_cast<std::uint8_t>(header_[1]);
        frame_.payload = body_.substr(0, length_);
      }
      reset();
      return good ? DecodeEvent::Frame : DecodeEvent::Damaged;
    }
  }
  return DecodeEvent::None;
}

}  // namespace lkr106
