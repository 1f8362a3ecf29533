// Bytes from the instrument's end of a Linkor line (maker/lkr106): frames are cut out of
// junk, their replies' fields read as the client reads them, and every whole frame encodes
// back to a frame that decodes to the same fields.

#include "maker/lkr106/Frame.h"
#include "maker/lkr106/Payload.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lkr106::FrameDecoder decoder;
  for (std::size_t i = 0; i < size; ++i) {
    if (decoder.feed(static_cast<char>(data[i])) != lkr106::DecodeEvent::Frame) continue;
    const lkr106::Frame frame = decoder.frame();
    std::uint16_t status = 0, handle = 0;
    std::uint32_t free = 0;
    lkr106::getU16(frame.payload, 0, status);
    lkr106::getU16(frame.payload, 2, handle);
    lkr106::getU32(frame.payload, 2, free);
    lkr106::WireEntry entry;
    if (frame.payload.size() >= 2) lkr106::decodeEntry(std::string_view(frame.payload).substr(2), entry);
    lkr106::FrameDecoder again;
    lkr106::DecodeEvent last = lkr106::DecodeEvent::None;
    for (char c : lkr106::encodeFrame(frame)) last = again.feed(c);
    if (last != lkr106::DecodeEvent::Frame || again.frame().payload != frame.payload ||
        again.frame().seq != frame.seq || again.frame().type != frame.type)
      std::abort();
  }
  return 0;
}
