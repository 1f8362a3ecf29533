/*
 * Turns the settings record's texts into line settings and brings the serial link up in a fixed
 * order: settings, a first wake-up, the port closed, a second wake-up, the identification. Opening
 * the port is left to the WakeUp override, and the queries then run on that port with the chosen
 * end mark. A step that fails goes through ClosePort and hides the wait box, so a failed Open
 * leaves neither behind. After success the port stays open and the wait box stays shown.
 */
#include "software-upload/engine/TeskConnection.h"

#include "platform/text/Numbers.h"
#include "software-upload/engine/TeskQuery.h"

#include <cstdio>
#include <iterator>

namespace upload {

namespace {

constexpr unsigned kInitialisingLink = 327;
constexpr unsigned kPleaseWait = 329;

// The text must match one of the listed rates exactly; "09600" or "9600 " fails, and baud then
// keeps its former value.
bool baudRateOf(const std::string& text, std::uint32_t& baud) {
  for (std::uint32_t known : {38400u, 19200u, 9600u, 4800u, 2400u}) {
    if (text == std::to_string(known)) {
      baud = known;
      return true;
    }
  }
  return false;
}

// 1 one, 1.5 one and a half, 2 two; any other value is taken as one stop bit.
std::uint8_t stopBitsOf(const std::string& text) {
  const double value = platform::text::crtAtof(text);
  if (value == 1.5) return 1;
  if (value == 2.0) return 2;
  return 0;
}

bool lineSettingsOf(std::uint32_t baud, std::uint8_t dataBits, std::uint8_t parity, std::uint8_t stopBits,
                    platform::serial::LineSettings& line) {
  using platform::serial::Parity;
  using platform::serial::StopBits;
  static const Parity kParities[] = {Parity::None, Parity::Odd, Parity::Even, Parity::Mark, Parity::Space};
  // Guards the table index. A parity code of 5 or more is refused here, when the port is about to
  // be opened, and not while Open reads the settings.
  if (parity >= std::size(kParities)) return false;
  line.baudRate = baud;
  line.dataBits = dataBits;
  line.parity = kParities[parity];
  line.stopBits = stopBits == 1 ? StopBits::OnePointFive : stopBits == 2 ? StopBits::Two : StopBits::One;
  return true;
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Any answer passes the identification; what it said is only logged.
void logIdentification(const std::string& reply) {
  std::fprintf(stderr, "Fenlo: the instrument answered the identification with \"%s\"\n", reply.c_str());
}

}  // namespace

bool CSensorConnection::Open(int portIndex, const SETTINGS&) {
  portNumber_ = portIndex + 1;
  return portNumber_ >= 1;
}

bool CTeskConnection::Open(int portIndex, const SETTINGS& settings) {
  char name[32];
  std::snprintf(name, sizeof name, "COM%d", portIndex + 1);
  portName_ = name;
  if (!baudRateOf(settings.m_csBaudrate, baudRate_)) return false;
  dataBits_ = static_cast<std::uint8_t>(platform::text::crtAtol(settings.m_csDatabits));
  stopBits_ = stopBitsOf(settings.m_csStopbits);
  // The record counts parity from 1 and the driver's code from 0, so 1 becomes none and 3 becomes
  // even. A 0 in the record wraps to 255, which lineSettingsOf refuses.
  parity_ = static_cast<std::uint8_t>(settings.m_byParity - 1);
  if (settings.m_csEndmark == "CRLF") endMark_ = "\r\n";
  else if (settings.m_csEndmark == "CR") endMark_ = "\r";
  else return false;
  if (!CSensorConnection::Open(portIndex, settings)) return false;
  if (!WakeUp(true)) return false;
  // WakeUp opens the port itself, so the first opening has to be closed before the second wake-up.
  ClosePort();
  if (!WakeUp(true)) return false;
  if (Identify()) return true;
  if (waitBox_) waitBox_->Hide();
  ClosePort();
  return false;
}

bool CTeskConnection::Identify() {
  if (!TeskPause(500)) return Close();
  std::string conf;
  if (!Query("CONF/137", conf, kTeskConfReplyBuffer, 1000, true)) return Close();
  conf = trimmed(conf);
  const auto slash = conf.find('/');
  // Needs some text before the slash and reads the number after it: "137/0" gives 0, while "/0" or
  // a reply without a slash fails the identification.
  if (slash == std::string::npos || slash == 0) return Close();
  const long value = platform::text::crtAtol(std::string_view(conf).substr(slash + 1));
  // With configuration 137 at 0 it is set to 1 for the identification query and put back to 0
  // afterwards; with another value the query is sent straight away and the configuration stays
  // untouched.
  if (value == 0) {
    if (!Query("SET/137/1", 1000, true) || !TeskPause(500)) return Close();
    Query("c", 1000, true);
    if (!Query("GET//WI13", 1000, true)) return Close();
    // Logged before the next query, because each Query without a buffer of its own overwrites
    // reply_.
    logIdentification(reply_);
    if (!Query("SET/137/0", 1000, false)) return Close();
  } else if (!Query("GET//WI13", 1000, true)) {
    return Close();
  } else {
    logIdentification(reply_);
  }
  if (!TeskPause(500)) return Close();
  // The result is ignored: the instrument has been identified by now, and a missing answer to "c"
  // does not undo that.
  Query("c", 100, true);
  return true;
}

bool CTeskConnection::WakeUp(bool) { return false; }

bool CTeskConnection::Close() {
  ClosePort();
  if (waitBox_) waitBox_->Hide();
  return false;
}

bool CTeskConnection::GetLineSettings(platform::serial::LineSettings& line) const {
  return lineSettingsOf(baudRate_, dataBits_, parity_, stopBits_, line);
}

bool CTeskConnection::OpenPort() {
  platform::serial::LineSettings line;
  if (!GetLineSettings(line)) return false;
  const platform::serial::Status opened = port_.open(portName_, line);
  if (!opened) {
    std::fprintf(stderr, "Fenlo: %s\n", opened.error.c_str());
    return false;
  }
  // The reply is read one byte at a time, so these values let each byte take up to 4000 + 2 * 1 =
  // 4002 ms before the reply counts as timed out.
  platform::serial::Timeouts timeouts;
  timeouts.readInterval = 100;
  timeouts.readTotalMultiplier = 2;
  timeouts.readTotalConstant = 4000;
  timeouts.writeTotalMultiplier = 1;
  timeouts.writeTotalConstant = 4000;
  port_.setTimeouts(timeouts);
  // Query refuses to run until this is set, so it is set after the port has opened and has its
  // time-outs.
  portOpen_ = true;
  return true;
}

void CTeskConnection::ClosePort() {
  port_.close();
  portOpen_ = false;
}

bool CTeskConnection::Query(const std::string& command, std::string& reply, std::size_t capacity, std::uint32_t waitMs,
                            bool quiet) {
  if (!portOpen_) return false;
  return TeskQuery(port_, endMark_, command, reply, capacity, waitMs, quiet);
}

bool CTeskConnection::Query(const std::string& command, std::uint32_t waitMs, bool quiet) {
  return Query(command, reply_, kTeskReplyBuffer, waitMs, quiet);
}

bool COstraBConnection::WakeUp(bool quiet) {
  if (!waitBox_) {
    waitBox_ = makeWaitBox();
    // A box that cannot be created is dropped and the link goes on without one; the next wake-up
    // tries to make it again.
    if (waitBox_ && !waitBox_->Create()) waitBox_.reset();
  }
  if (waitBox_) waitBox_->Show(kInitialisingLink, kPleaseWait, false);
  if (!OpenPort()) {
    if (waitBox_) waitBox_->Hide();
    return false;
  }
  // The first two answers do not matter, and a failure there does not stop the wake-up; the third
  // query decides.
  Query("c", 100, quiet);
  Query("c", 100, quiet);
  if (Query("c", 100, quiet)) return true;
  return Close();
}

}  // namespace upload
