#include "software-upload/engine/TeskQuery.h"

#include "platform/process/Clock.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace upload {

namespace {

namespace ps = platform::serial;

// How often a wait of the link asks the abandon check.
constexpr std::uint32_t kAbandonSliceMs = 100;

// The check is set by the operation's thread and asked by the link's: each ask takes a copy
// under the lock and calls the copy, so a check cleared meanwhile is never called empty.
struct AbandonCheck {
  std::mutex mutex;
  std::function<bool()> check;
};

AbandonCheck& abandonCheckHolder() {
  static AbandonCheck holder;
  return holder;
}

std::function<bool()> abandonCheck() {
  AbandonCheck& holder = abandonCheckHolder();
  const std::lock_guard<std::mutex> lock(holder.mutex);
  return holder.check;
}

// Every byte is followed by a pause of 1 ms, as the older instruments need.
bool writeSlowly(platform::serial::Port& port, const std::string& line) {
  for (char c : line) {
    std::size_t written = 0;
    if (!port.write(std::string_view(&c, 1), written) || written != 1) return false;
    platform::process::clock().sleepMs(1);
  }
  return true;
}

enum class ReadEnd { EndMark, TimedOut, Failed, TooLong, Abandoned };

// Reads one byte as the port's time-outs let it wait (a one-byte read waits their total),
// in slices that ask the abandon check when one is installed.
ReadEnd readByte(ps::Port& port, std::string& got) {
  if (!abandonCheck()) {
    if (!port.read(1, got)) return ReadEnd::Failed;
    return got.empty() ? ReadEnd::TimedOut : ReadEnd::EndMark;
  }
  const ps::Timeouts set = port.timeouts();
  const std::uint64_t limit = std::uint64_t{set.readTotalConstant} + set.readTotalMultiplier;
  auto& clock = platform::process::clock();
  const std::uint64_t start = clock.tickMs();
  ReadEnd end = ReadEnd::TimedOut;
  for (;;) {
    if (TeskWaitsAbandoned()) {
      end = ReadEnd::Abandoned;
      break;
    }
    const std::uint64_t spent = clock.tickMs() - start;
    if (spent >= limit) break;
    ps::Timeouts slice = set;
    slice.readInterval = ps::kMaxDword;
    slice.readTotalMultiplier = ps::kMaxDword;
    slice.readTotalConstant = static_cast<std::uint32_t>(std::min<std::uint64_t>(limit - spent, kAbandonSliceMs));
    port.setTimeouts(slice);
    if (!port.read(1, got)) {
      end = ReadEnd::Failed;
      break;
    }
    if (!got.empty()) {
      end = ReadEnd::EndMark;
      break;
    }
  }
  port.setTimeouts(set);
  return end;
}

// Reads byte by byte until the whole end mark came in a row, a read brings nothing (the
// port's time-outs expired), the port fails or the buffer would overflow.
ReadEnd readReply(platform::serial::Port& port, const std::string& endMark, std::size_t capacity, std::string& bytes) {
  bytes.clear();
  std::size_t matched = 0;
  for (;;) {
    std::string got;
    const ReadEnd read = readByte(port, got);
    if (read != ReadEnd::EndMark) return read;
    if (bytes.size() + 1 >= capacity) return ReadEnd::TooLong;
    const char c = got[0];
    bytes += c;
    if (c == endMark[matched]) {
      if (++matched == endMark.size()) return ReadEnd::EndMark;
    } else {
      matched = c == endMark[0] ? 1 : 0;
    }
  }
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

bool TeskQuery(platform::serial::Port& port, const std::string& endMark, const std::string& command, std::string& reply,
               std::size_t replyCapacity, std::uint32_t waitMs, bool quiet) {
  reply.clear();
  if (command.empty()) return true;
  if (endMark.empty() || replyCapacity == 0) return false;
  const std::string line = command + endMark;
  int tries = 0;
  bool done = false;
  while (tries < 3 && !done) {
    if (TeskWaitsAbandoned() || !writeSlowly(port, line) || !TeskPause(waitMs)) return false;
    std::string bytes;
    const ReadEnd end = readReply(port, endMark, replyCapacity, bytes);
    if (end == ReadEnd::Failed || end == ReadEnd::Abandoned) return false;
    if (end == ReadEnd::TooLong) {
      // The rest of the overlong answer must not be taken for the next reply.
      port.purge(platform::serial::kPurgeInput);
      return false;
    }
    if (startsWith(bytes, line.c_str())) return false;  // the line came back: nobody answered
    reply = end == ReadEnd::EndMark ? bytes.substr(0, bytes.size() - endMark.size()) : bytes;
    if (startsWith(reply, "@W1") || startsWith(reply, "@E1")) {
      ++tries;
      if (startsWith(reply, "@E174")) {
        if (tries == 3) {
          TeskAbort(port, endMark);
          return false;
        }
        continue;
      }
      TeskAbort(port, endMark);
      continue;
    }
    if (end == ReadEnd::EndMark) {
      done = true;
    } else {
      if (!quiet) TeskAbort(port, endMark);
      return false;
    }
  }
  return done;
}

void TeskAbort(platform::serial::Port& port, const std::string& endMark) {
  const std::string line = "c" + endMark;
  for (int i = 0; i < 2; ++i) {
    if (TeskWaitsAbandoned()) break;
    writeSlowly(port, line);
    if (!TeskPause(100)) break;
  }
  port.purge(platform::serial::kPurgeInput);
}

void setTeskAbandonCheck(std::function<bool()> check) {
  AbandonCheck& holder = abandonCheckHolder();
  std::function<bool()> replaced;
  const std::lock_guard<std::mutex> lock(holder.mutex);
  // The old check is destroyed after the lock is released, should its state take a lock too.
  replaced.swap(holder.check);
  holder.check = std::move(check);
}

bool TeskWaitsAbandoned() {
  const std::function<bool()> check = abandonCheck();
  return check && check();
}

bool TeskPause(std::uint32_t ms) {
  auto& clock = platform::process::clock();
  if (!abandonCheck()) {
    clock.sleepMs(ms);
    return true;
  }
  for (std::uint32_t left = ms; left > 0;) {
    if (TeskWaitsAbandoned()) return false;
    const std::uint32_t slice = std::min(left, kAbandonSliceMs);
    clock.sleepMs(slice);
    left -= slice;
  }
  return !TeskWaitsAbandoned();
}

}  // namespace upload
