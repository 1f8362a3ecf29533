/*
 * Carries out one request and its reply over a serial port. exchange numbers and encodes the
 * request, then calls attempt for each try; attempt writes it and feeds what awaitBytes reads into
 * a frame decoder until the matching reply, silence, damage or a failure ends the try. Between
 * tries drain empties the line. A port failure sets broken_, after which exchange refuses to run
 * until open or close clears it.
 */
#include "maker/lkr106/Session.h"

#include <algorithm>

#include "maker/lkr106/Payload.h"
#include "maker/lkr106/Statuses.h"
#include "platform/process/Clock.h"

namespace lkr106 {

namespace {

namespace ps = platform::serial;

// Bytes that make no frame end a reply once the line has been quiet this long.
constexpr std::uint32_t kQuietGapMs = 100;
// How often a waiting exchange asks its abandon check.
constexpr std::uint32_t kAbandonSliceMs = 100;

// With these values a read returns at once with whatever has arrived, and otherwise waits up to ms
// for a first byte.
ps::Timeouts firstByteWithin(std::uint32_t ms) {
  ps::Timeouts t;
  t.readInterval = ps::kMaxDword;
  t.readTotalMultiplier = ps::kMaxDword;
  t.readTotalConstant = ms;
  return t;
}

}  // namespace

short Session::open(const std::string& portName, std::uint32_t baudRate, std::string& error) {
  ps::LineSettings line;
  line.baudRate = baudRate;
  line.dataBits = 8;
  line.parity = ps::Parity::None;
  line.stopBits = ps::StopBits::One;
  const ps::Status status = port_.open(portName, line);
  if (!status) {
    error = status.error;
    return kPortFailed;
  }
  broken_ = false;
  return kOk;
}

void Session::close() {
  port_.close();
  broken_ = false;
}

bool Session::drain() {
  port_.setTimeouts(firstByteWithin(kQuietGapMs));
  for (;;) {
    // Each read that brings bytes starts a new quiet gap.
    std::string got;
    if (!port_.read(4096, got)) return false;
    if (got.empty()) return true;
  }
}

Session::Attempt Session::awaitBytes(std::uint32_t waitMs, std::string& got) {
  if (!abandon_) {
    port_.setTimeouts(firstByteWithin(waitMs));
    if (!port_.read(4096, got)) return Attempt::Broken;
    return got.empty() ? Attempt::Silent : Attempt::Reply;
  }
  auto& clock = platform::process::clock();
  const std::uint64_t start = clock.tickMs();
  for (;;) {
    // Asked before each slice, the first included, so a check that is already true ends the wait
    // without a read. A wait of 250 ms on a quiet line is read in slices of 100, 100 and 50 ms.
    if (abandon_()) return Attempt::Abandoned;
    const std::uint64_t spent = clock.tickMs() - start;
    if (spent >= waitMs) return Attempt::Silent;
    const std::uint64_t left = waitMs - spent;
    port_.setTimeouts(firstByteWithin(static_cast<std::uint32_t>(std::min<std::uint64_t>(left, kAbandonSliceMs))));
    if (!port_.read(4096, got)) return Attempt::Broken;
    if (!got.empty()) return Attempt::Reply;
  }
}

Session::Attempt Session::attempt(const std::string& request, std::uint8_t seq, std::uint8_t type, Frame& reply) {
  std::size_t written = 0;
  port_.setTimeouts(ps::Timeouts{});
  if (!port_.write(request, written) || written != request.size()) return Attempt::Broken;
  FrameDecoder decoder;
  const std::uint32_t firstWait = static_cast<std::uint32_t>(timeoutSeconds_) * 1000u;
  bool damaged = false;
  for (;;) {
    // Before anything arrives the full time-out applies; once part of a reply or damage was seen,
    // 100 ms of quiet ends the try.
    const bool midReply = decoder.holdsBytes() || damaged;
    std::string got;
    const Attempt waited = awaitBytes(midReply ? kQuietGapMs : firstWait, got);
    if (waited == Attempt::Broken || waited == Attempt::Abandoned) return waited;
    if (got.empty()) return midReply ? Attempt::Damaged : Attempt::Silent;
    for (char c : got) {
      const DecodeEvent event = decoder.feed(c);
      if (event == DecodeEvent::Damaged) damaged = true;
      // A frame with another SEQ or type is passed over and the wait goes on.
      if (event != DecodeEvent::Frame) continue;
      const Frame& f = decoder.frame();
      // A late reply to an earlier try has the same SEQ and is as good as this one's.
      if (f.seq == seq && f.type == (type | kReplyBit)) {
        reply = f;
        return Attempt::Reply;
      }
    }
  }
}

short Session::exchange(std::uint8_t type, const std::string& payload, std::string& rest, int retries) {
  rest.clear();
  if (broken_) return kLineBroken;
  // One number serves all tries of an exchange. The first request gets 1, and after 255 comes 0.
  const std::uint8_t seq = ++seq_;
  const std::string request = encodeFrame(Frame{seq, type, payload});
  bool sawDamage = false;
  // retries counts the repeats: 3 means up to four sends.
  for (int attemptNo = 0; attemptNo <= retries; ++attemptNo) {
    Frame reply;
    const Attempt a = attempt(request, seq, type, reply);
    if (a == Attempt::Broken) {
      broken_ = true;
      return kLineBroken;
    }
    if (a == Attempt::Abandoned) return kAbandoned;
    if (a == Attempt::Reply) {
      std::uint16_t status = 0;
      // The frame itself was intact, so a payload too short for a status is not asked for again.
      if (!getU16(reply.payload, 0, status)) return kWrongAnswer;
      rest = reply.payload.substr(2);
      return static_cast<short>(status);
    }
    if (a == Attempt::Damaged) sawDamage = true;
    // Leftovers of the failed try must be gone before the request is repeated, or they would mix
    // with the next reply.
    if (!drain()) {
      broken_ = true;
      return kLineBroken;
    }
    port_.purge(ps::kPurgeInput);
  }
  // One damaged try outweighs silent ones, as it shows that something did answer.
  return sawDamage ? kDamaged : kNoReply;
}

}  // namespace lkr106
