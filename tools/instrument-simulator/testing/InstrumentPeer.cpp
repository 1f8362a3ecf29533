/*
 * Plays the upload instrument inside a test process: a thread reads the master end of a
 * pseudo-terminal, feeds the bytes to an UploadService and writes its answers back. The test
 * thread inspects transcript, state and line settings through accessors that take the same mutex
 * as the thread, and gets copies.
 */
#include "tools/instrument-simulator/testing/InstrumentPeer.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace simulator::testing {

namespace {

// The B constants are codes rather than portable numbers, hence the table; an unlisted speed gives
// 0.
unsigned baudOf(speed_t speed) {
  switch (speed) {
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
  }
}

int dataBitsOf(tcflag_t cflag) {
  switch (cflag & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    default: return 8;
  }
}

}  // namespace

InstrumentPeer::InstrumentPeer(const nlohmann::json& upload, const nlohmann::json& files, const nlohmann::json& ascii)
    : service_(upload, files) {
  if (ascii.is_object()) service_.answerAscii(ascii);
  // Started last, so the ASCII set is in place before the thread can touch the service.
  thread_ = std::thread([this] { run(); });
}

InstrumentPeer::~InstrumentPeer() {
  // run() polls for at most 2 ms at a time, so it sees the flag soon and the join does not hang on
  // a quiet line.
  stop_ = true;
  thread_.join();
}

void InstrumentPeer::run() {
  while (!stop_) {
    pollfd p{pty_.masterFd(), POLLIN, 0};
    if (::poll(&p, 1, 2) <= 0 || (p.revents & POLLIN) == 0) continue;
    char bytes[1024];
    const ssize_t n = ::read(pty_.masterFd(), bytes, sizeof bytes);
    // While silent, bytes are read and dropped, so they never reach the service or its transcript.
    if (n <= 0 || silent_) continue;
    // On a pseudo-terminal the master's attributes are the slave's: what the PC set.
    termios tio{};
    if (::tcgetattr(pty_.masterFd(), &tio) == 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      lineSettings_.baud = baudOf(::cfgetospeed(&tio));
      lineSettings_.dataBits = dataBitsOf(tio.c_cflag);
      lineSettings_.parity = (tio.c_cflag & PARENB) == 0 ? 'N' : (tio.c_cflag & PARODD) != 0 ? 'O' : 'E';
      lineSettings_.stopBits = (tio.c_cflag & CSTOPB) != 0 ? 2 : 1;
    }
    simulator::EngineOutput out;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      out = service_.feed(std::string(bytes, static_cast<std::size_t>(n)));
    }
    // Written outside the lock, so a slow write does not block the accessors.
    if (!out.bytes.empty()) pty_.writeMaster(out.bytes);
  }
}

std::vector<std::string> InstrumentPeer::transcript() {
  std::lock_guard<std::mutex> lock(mutex_);
  return service_.transcript();
}

nlohmann::json InstrumentPeer::state() {
  std::lock_guard<std::mutex> lock(mutex_);
  return service_.state();
}

// transcript() takes the mutex, so it must not be held here. The trailing " #" keeps a name that
// merely begins with call from matching. Repeated requests count too, as handleFrame logs them
// before replaying the reply.
int InstrumentPeer::count(const std::string& call) {
  int n = 0;
  for (const std::string& line : transcript()) {
    if (line.rfind("PC: " + call + " #", 0) == 0) ++n;
  }
  return n;
}

}  // namespace simulator::testing

namespace simulator::testing {

nlohmann::json InstrumentPeer::asciiState() {
  std::lock_guard<std::mutex> lock(mutex_);
  return service_.asciiState();
}

PeerLineSettings InstrumentPeer::lineSettings() {
  std::lock_guard<std::mutex> lock(mutex_);
  return lineSettings_;
}

}  // namespace simulator::testing
