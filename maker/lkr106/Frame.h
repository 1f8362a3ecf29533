#pragma once
// Linkor frames as bytes (see README.md): SOH, SEQ, TYPE, LEN, PAYLOAD, CRC. Encoding, the
// CRC, and FrameDecoder, which takes received bytes and gives whole frames or the reason a
// frame was damaged. No I/O.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lkr106 {

inline constexpr char kSoh = '\x01';
inline constexpr std::size_t kMaxPayload = 512;
inline constexpr std::size_t kFrameOverhead = 7;
inline constexpr std::uint8_t kReplyBit = 0x80;

struct Frame {
  std::uint8_t seq = 0;
  std::uint8_t type = 0;
  std::string payload;
};

// CRC-16/CCITT-FALSE.
std::uint16_t crc16(std::string_view bytes);
std::string encodeFrame(const Frame& frame);

enum class DecodeEvent {
  None,     // more bytes needed
  Frame,    // frame() holds a whole frame
  Damaged,  // a frame with a wrong CRC or an impossible length
};

class FrameDecoder {
 public:
  // Takes one byte.
  DecodeEvent feed(char byte);
  const Frame& frame() const { return frame_; }
  // Bytes seen that belong to no whole frame yet (junk or a frame begun).
  bool holdsBytes() const { return state_ != State::Hunt || skipped_; }
  void reset();

 private:
  enum class State { Hunt, Header, Body };
  State state_ = State::Hunt;
  bool skipped_ = false;
  std::string header_;  // SEQ TYPE LEN
  std::string body_;    // PAYLOAD CRC
  std::size_t length_ = 0;
  Frame frame_;
};

}  // namespace lkr106
