#include "road-alignment/engine/RecordLink.h"

#include <chrono>

namespace halvo {
namespace {

// A read waits for the first byte at most this long, so the worker neither spins nor
// keeps a closing view waiting.
constexpr std::uint32_t kReadWaitMs = 50;
constexpr std::size_t kReadChunk = 10;

}  // namespace

platform::serial::LineSettings linkLineSettings(const LinkSettings& s) {
  platform::serial::LineSettings line;
  line.baudRate = s.baudRate;
  line.dataBits = s.dataBits;
  line.parity = s.parity == 2 ? platform::serial::Parity::Even : platform::serial::Parity::None;
  line.stopBits = platform::serial::StopBits::One;
  line.inputXonXoff = true;
  line.checkParity = true;
  return line;
}

RecordLink::RecordLink(RecordLinkEvents& events) : events_(events) {}

RecordLink::~RecordLink() { ClosePort(); }

int RecordLink::OpenPort(const LinkSettings& settings) {
  ClosePort();
  lastError_.clear();
  portOpenFailed_ = false;
  platform::serial::Status status = port_.open(settings.portName, linkLineSettings(settings));
  if (!status) {
    portOpenFailed_ = true;
    lastError_ = status.error;
    return 0;
  }
  platform::serial::Timeouts timeouts;
  timeouts.readInterval = platform::serial::kMaxDword;
  timeouts.readTotalMultiplier = platform::serial::kMaxDword;
  timeouts.readTotalConstant = kReadWaitMs;
  status = port_.setTimeouts(timeouts);
  if (!status) {
    lastError_ = status.error;
    port_.close();
    return 0;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    receiving_ = uploading_ = false;
    const std::string mark = receive_.mark();
    receive_ = ReceivePass();
    receive_.setMark(mark);
    upload_.start({});
  }
  stop_ = false;
  open_ = true;
  try {
    worker_ = std::thread(&RecordLink::run, this);
  } catch (const std::system_error& e) {
    open_ = false;
    lastError_ = settings.portName + ": " + e.what();
    port_.close();
    return 0;
  }
  return 1;
}

int RecordLink::ClosePort() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
  open_ = false;
  port_.close();
  return 1;
}

void RecordLink::setRecordMark(const std::string& mark) {
  std::lock_guard<std::mutex> lock(mutex_);
  receive_.setMark(mark);
}

void RecordLink::setReceiving(bool receiving) {
  std::lock_guard<std::mutex> lock(mutex_);
  receiving_ = receiving;
  if (receiving) uploading_ = false;
}

void RecordLink::setSending() {
  std::lock_guard<std::mutex> lock(mutex_);
  receiving_ = false;
}

void RecordLink::startUpload(std::vector<std::string> lines) {
  std::lock_guard<std::mutex> lock(mutex_);
  upload_.start(std::move(lines));
  uploading_ = true;
}

void RecordLink::clearReceiveBuffer() {
  std::lock_guard<std::mutex> lock(mutex_);
  receive_.clear();
}

void RecordLink::purgeQueues() {
  // At once, not at the worker's next pass: bytes the instrument sends after this call
  // must not be thrown away with the old ones. The descriptor stays while the worker runs.
  // The waiting input is read off rather than flushed: where it stops inside a record, the
  // receiver must know to drop that record's tail.
  if (!open_) return;
  std::lock_guard<std::mutex> reading(readMutex_);
  std::string thrownAway;
  for (std::size_t waiting = port_.inputWaiting(); thrownAway.size() < waiting;) {
    const std::size_t before = thrownAway.size();
    if (!port_.read(waiting - before, thrownAway) || thrownAway.size() == before) break;
  }
  port_.purge(platform::serial::kPurgeOutput);
  std::lock_guard<std::mutex> lock(mutex_);
  receive_.dropped(thrownAway);
}

void RecordLink::run() {
  while (!stop_) {
    Mode mode;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      mode = receiving_ ? Mode::Receive : uploading_ ? Mode::Upload : Mode::Idle;
    }
    platform::serial::Status status;
    PassResult pass;
    if (mode == Mode::Idle) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kReadWaitMs));
    } else {
      std::lock_guard<std::mutex> reading(readMutex_);
      std::string bytes;
      status = port_.read(kReadChunk, bytes);
      if (status) {
        std::lock_guard<std::mutex> lock(mutex_);
        pass = mode == Mode::Receive ? receive_.run(bytes) : upload_.run(bytes, receive_.mark());
      }
    }
    if (pass.record) events_.recordReceived(*pass.record);
    if (status && !pass.reply.empty()) {
      std::size_t written = 0;
      status = port_.write(pass.reply, written);
    }
    if (!status) {
      open_ = false;
      events_.linkLost(status.error);
      return;
    }
  }
}

}  // namespace halvo
