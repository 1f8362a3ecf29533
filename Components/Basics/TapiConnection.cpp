/*
 * Dials over a serial modem, keeps the call's state and notes, and separates the call's data from
 * the modem's own messages. DialCall checks the number, finds the line, opens its port and dials;
 * the reply loop turns result codes into call states, whose flags connected_ and callEnded_ end
 * the wait. During the call CheckAndProvideConnection adds to received_ and TakeReceivedData takes
 * from it, sharing scanned_ and atLineStart_ so that a lost carrier is recognised across reads.
 * HangUpCall is the common way out after a failure, a loss, a move or destruction.
 */
#include "Components/Basics/TapiConnection.h"

#include "Components/Basics/ModemLines.h"
#include "platform/process/Clock.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

namespace {

constexpr std::size_t kNumberLimit = 128;
constexpr std::size_t kLineNameLimit = 256;
// The pause between two reads in the polling loops, which bounds how late a reply or a time-out is
// noticed.
constexpr std::uint32_t kPollMs = 50;
// The silence a modem needs before and after "+++" to take it as the escape, and the time
// it is given to answer a command.
constexpr std::uint32_t kGuardMs = 1000;
constexpr std::uint32_t kReplyMs = 2000;
constexpr const char* kDialCharacters = "0123456789,;*#PTW!@";
constexpr const char* kNoCarrier = "NO CARRIER";

// Makes a refused character readable in an error text: a carriage return gives CR, the byte 0x1B
// gives 0x1B, and a printable x gives 'x' in quotes.
std::string shownCharacter(char c) {
  switch (c) {
    case '\r': return "CR";
    case '\n': return "LF";
    case '\0': return "NUL";
    default: break;
  }
  // A plain char may be negative, which would make the shift below index outside the hex digits.
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte >= 0x7F) {
    static const char* hex = "0123456789ABCDEF";
    return std::string("0x") + hex[byte >> 4] + hex[byte & 0xF];
  }
  return std::string("'") + c + "'";
}

bool endsLine(char c) { return c == '\r' || c == '\n'; }

// A line matches when it begins with text, so "CONNECT 9600" counts as CONNECT. The mode matters
// for the disconnected state alone and is 0 elsewhere.
struct ResultCode {
  const char* text;
  std::uint32_t state;
  std::uint32_t mode;
};

// Modem result codes as call states; the first that a line begins with counts.
const ResultCode kResultCodes[] = {
    {"CONNECT", CTapiConnection::LINECALLSTATE_CONNECTED, 0},
    {"BUSY", CTapiConnection::LINECALLSTATE_BUSY, 0},
    {"NO CARRIER", CTapiConnection::LINECALLSTATE_DISCONNECTED, CTapiConnection::LINEDISCONNECTMODE_UNKNOWN},
    {"NO DIALTONE", CTapiConnection::LINECALLSTATE_DISCONNECTED, CTapiConnection::LINEDISCONNECTMODE_NODIALTONE},
    {"NO DIAL TONE", CTapiConnection::LINECALLSTATE_DISCONNECTED, CTapiConnection::LINEDISCONNECTMODE_NODIALTONE},
    {"NO ANSWER", CTapiConnection::LINECALLSTATE_DISCONNECTED, CTapiConnection::LINEDISCONNECTMODE_NOANSWER},
};

// The modes are single bits but are compared as whole values, so a combination of two bits falls
// to the default text.
const char* disconnectNote(std::uint32_t mode) {
  switch (mode) {
    case 0x1: return "Remote Party Disconnected";
    case 0x2: return "Disconnected: Unknown reason";
    case 0x4: return "Remote Party rejected call";
    case 0x8: return "Disconnected: Local phone picked up";
    case 0x10: return "Disconnected: Forwarded";
    case 0x20: return "Disconnected: Busy";
    case 0x40: return "Disconnected: No Answer";
    case 0x80: return "Disconnected: Bad Address";
    case 0x100: return "Disconnected: Unreachable";
    case 0x200: return "Disconnected: Congestion";
    case 0x400: return "Disconnected: Incompatible";
    case 0x800: return "Disconnected: Unavail";
    case 0x1000: return "Disconnected: No Dial Tone";
    default: return "Disconnected: LINECALLSTATE; Bad Reason";
  }
}

}  // namespace

CTapiConnection::CTapiConnection() = default;

CTapiConnection::~CTapiConnection() { HangUpCall(); }

// The members' default initialisers have run by now, so the hang-up inside the assignment finds no
// port and does nothing.
CTapiConnection::CTapiConnection(CTapiConnection&& other) noexcept { *this = std::move(other); }

// Ends this object's own call before taking over the other's. The source loses its port and its
// call flags, so its destructor sends nothing to the modem that now belongs here.
CTapiConnection& CTapiConnection::operator=(CTapiConnection&& other) noexcept {
  if (this == &other) return *this;
  HangUpCall();
  lines_ = std::move(other.lines_);
  lineId_ = other.lineId_;
  inCall_ = other.inCall_;
  created_ = other.created_;
  phoneNumber_ = std::move(other.phoneNumber_);
  lineName_ = std::move(other.lineName_);
  lastErrorCode_ = other.lastErrorCode_;
  lastErrorText_ = std::move(other.lastErrorText_);
  port_ = std::move(other.port_);
  connected_ = other.connected_;
  callEnded_ = other.callEnded_;
  dataMode_ = other.dataMode_;
  received_ = std::move(other.received_);
  scanned_ = other.scanned_;
  atLineStart_ = other.atLineStart_;
  notes_ = std::move(other.notes_);
  other.inCall_ = other.connected_ = other.dataMode_ = false;
  return *this;
}

// Sets code and text together; a null text changes neither. An empty text clears the last error
// without adding to the history, which is how success is recorded.
void CTapiConnection::SetLastTapiConnectionError(std::int32_t code, const char* text) {
  if (!text) return;
  lastErrorCode_ = code;
  lastErrorText_ = std::string(text).substr(0, 1023);
  if (*text) notes_.push_back(lastErrorText_);
}

// Cuts the text to fit and always ends it with NUL when there is room for one: "Dialing." in a
// buffer of 5 gives "Dial". Either output may be null and is then skipped.
void CTapiConnection::GetLastTapiConnectionError(std::uint32_t bufferSize, char* buffer, std::int32_t* code) const {
  if (buffer && bufferSize > 0) {
    const std::size_t n = std::min<std::size_t>(lastErrorText_.size(), bufferSize - 1);
    std::memcpy(buffer, lastErrorText_.data(), n);
    buffer[n] = '\0';
  }
  if (code) *code = lastErrorCode_;
}

// Reads the list of modem lines once. A later call returns 1 and ignores its arguments; after a
// failure created_ stays false, so the next call looks for modems again.
int CTapiConnection::Create(const char* lineName, const char* phoneNumber) {
  if (created_) return 1;
  lines_.clear();
  for (const ModemLine& line : ModemLines()) lines_.push_back({line.name, line.port});
  if (lines_.empty()) return 0;
  created_ = true;
  if (phoneNumber) phoneNumber_ = phoneNumber;
  if (lineName) lineName_ = std::string(lineName).substr(0, kLineNameLimit);
  SetLastTapiConnectionError(0, "");
  return 1;
}

// Returns 1 only with a connected call. A null argument keeps the name or number from an earlier
// call. The failure paths after the number check go through HangUpCall, which clears inCall_ so
// that another attempt is possible.
int CTapiConnection::DialCall(const char* lineName, const char* phoneNumber) {
  if (inCall_) return 0;
  if (!created_ && !Create(nullptr, nullptr)) return 0;
  if (lines_.empty()) return 0;
  inCall_ = true;
  connected_ = false;
  callEnded_ = false;
  if (phoneNumber) phoneNumber_ = phoneNumber;
  if (lineName) lineName_ = std::string(lineName).substr(0, kLineNameLimit);
  // Checked before the port is opened, because the number is later placed unchanged into the ATDT
  // command.
  if (!AcceptPhoneNumber(phoneNumber_)) {
    inCall_ = false;
    return 0;
  }

  lineId_ = 0xFFFFFFFF;
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].name == lineName_) {
      lineId_ = static_cast<std::uint32_t>(i);
      break;
    }
  if (lineId_ == 0xFFFFFFFF) {
    // Hanging up leaves the last error alone, so the text set after it is the one the caller
    // reads.
    HangUpCall();
    SetLastTapiConnectionError(-1000, "Unable to Use Line.");
    return 0;
  }
  auto port = std::make_unique<platform::serial::Port>();
  const platform::serial::Status opened = port->open(lines_[lineId_].port, platform::serial::LineSettings{});
  if (!opened) {
    HangUpCall();
    const bool inUse = opened.error.find("in use") != std::string::npos;
    SetLastTapiConnectionError(-1000, inUse ? "Line is already in use by a non-TAPI application or by another TAPI "
                                              "Service Provider."
                                            : "Unable to Use Line.");
    return 0;
  }
  // Reads are meant to return at once with what has arrived; the loops that use the port do their
  // own waiting and check their own time limits.
  platform::serial::Timeouts immediate;
  immediate.readInterval = platform::serial::kMaxDword;
  port->setTimeouts(immediate);
  port_ = std::move(port);
  if (!MakeTheCall()) {
    HangUpCall();
    return 0;
  }
  SetLastTapiConnectionError(0, "");
  return 1;
}

// Works on the caller's string: "5p5" becomes "5P5", and the capitals stay even if a later
// character is refused. The position in the error text counts from 1, so "555x1" names 'x' at
// position 4.
bool CTapiConnection::AcceptPhoneNumber(std::string& number) {
  std::string text;
  if (number.empty()) {
    text = "The phone number is empty: there is nothing to dial.";
  } else if (number.size() > kNumberLimit) {
    text = "The phone number has " + std::to_string(number.size()) + " characters, more than the " +
           std::to_string(kNumberLimit) + " a number may have.";
  } else {
    // The pause, tone and wait characters are the modem's in either case.
    for (char& c : number)
      if (c == 'p' || c == 't' || c == 'w') c = static_cast<char>(c - 'a' + 'A');
    const std::size_t bad = number.find_first_not_of(kDialCharacters);
    if (bad == std::string::npos) return true;
    // The first ten dial characters are the digits, so the offset of 10 lists just the others.
    text = "The phone number holds " + shownCharacter(number[bad]) + " at position " + std::to_string(bad + 1) +
           ", which is not a dial character (digits and " + std::string(kDialCharacters + 10) + ").";
  }
  SetLastTapiConnectionError(-1002, text.c_str());
  return false;
}

// The dialing state is noted only after the command was written. On failure the port stays open,
// and DialCall hangs up.
int CTapiConnection::MakeTheCall() {
  std::size_t written = 0;
  if (!port_->write("ATDT" + phoneNumber_ + "\r", written)) {
    SetLastTapiConnectionError(-1002, "lineMakeCall unhandled error.");
    return 0;
  }
  HandleLineCallState(LINECALLSTATE_DIALING, 0);
  switch (WaitForReply(kDialSeconds)) {
    case 0:
      SetLastTapiConnectionError(0, "");
      return 1;
    case 1: SetLastTapiConnectionError(-1002, "While Dialing, WaitForReply aborted."); break;
    case 2: SetLastTapiConnectionError(-1002, "While Dialing, Timeout Error."); break;
    default: SetLastTapiConnectionError(-1002, "While Dialing, WaitForReply failed."); break;
  }
  return 0;
}

// Collects bytes and handles them line by line, so a result code split over two reads is still
// seen whole. Lines that match no code, such as an echoed command, are dropped.
int CTapiConnection::WaitForReply(std::uint32_t seconds) {
  platform::process::Clock& clock = platform::process::clock();
  const std::uint64_t limit = static_cast<std::uint64_t>(seconds) * 1000u;
  const std::uint64_t started = clock.tickMs();
  std::string pending;
  while (port_) {
    std::string bytes;
    const platform::serial::Status read = port_->read(64, bytes);
    if (!read) return 1;
    pending += bytes;
    std::size_t end;
    while ((end = pending.find_first_of("\r\n")) != std::string::npos) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      for (const ResultCode& code : kResultCodes)
        if (line.compare(0, std::strlen(code.text), code.text) == 0) {
          HandleLineCallState(code.state, code.mode);
          break;
        }
      if (connected_) {
        dataMode_ = true;
        // What follows the CONNECT line in the same read is already call data and must not be
        // lost. The line ends left over from that line are skipped; if nothing else came, the
        // store starts empty.
        received_ = pending.substr(std::min(pending.find_first_not_of("\r\n"), pending.size()));
        scanned_ = 0;
        atLineStart_ = true;
        return 0;
      }
      if (callEnded_) return 3;
    }
    // Bounds the memory used when the modem sends bytes without a line end; a partial line of
    // ordinary length is untouched.
    if (pending.size() > 4096) pending.erase(0, pending.size() - 64);
    if (!inCall_) return 1;
    // Tested after the read, so a reply that has already arrived wins over the time-out.
    if (clock.tickMs() - started >= limit) return 2;
    clock.sleepMs(kPollMs);
  }
  return 3;
}

// Records a note for each state, progress included, all with the code -1002. Only CONNECTED sets
// connected_; the idle, busy, special info, disconnected and unknown states set callEnded_, and
// the rest let the wait go on.
void CTapiConnection::HandleLineCallState(std::uint32_t state, std::uint32_t mode) {
  switch (state) {
    case LINECALLSTATE_IDLE:
      SetLastTapiConnectionError(-1002, "Line idle.");
      callEnded_ = true;
      break;
    case LINECALLSTATE_DIALTONE: SetLastTapiConnectionError(-1002, "Dial Tone."); break;
    case LINECALLSTATE_DIALING: SetLastTapiConnectionError(-1002, "Dialing."); break;
    case LINECALLSTATE_RINGBACK: SetLastTapiConnectionError(-1002, "RingBack."); break;
    case LINECALLSTATE_BUSY:
      SetLastTapiConnectionError(-1002, "Line busy, shutting down.");
      callEnded_ = true;
      break;
    case LINECALLSTATE_SPECIALINFO:
      SetLastTapiConnectionError(-1002, "Special Info, probably couldn't dial number.");
      callEnded_ = true;
      break;
    case LINECALLSTATE_CONNECTED:
      SetLastTapiConnectionError(-1002, "Connected");
      connected_ = true;
      break;
    case LINECALLSTATE_PROCEEDING: SetLastTapiConnectionError(-1002, "Proceeding."); break;
    case LINECALLSTATE_DISCONNECTED:
      SetLastTapiConnectionError(-1002, disconnectNote(mode));
      callEnded_ = true;
      break;
    default:
      SetLastTapiConnectionError(-1002, "Unhandled LINECALLSTATE message");
      callEnded_ = true;
      break;
  }
}

platform::serial::Port* CTapiConnection::GetCommHandle() { return connected_ ? port_.get() : nullptr; }

// Can be called at any time and repeatedly: without a port it only clears the flags. Bytes already
// in received_ stay and can still be taken after the call has ended.
int CTapiConnection::HangUpCall() {
  if (port_ && port_->isOpen()) SendHangUp();
  if (port_) port_->close();
  port_.reset();
  connected_ = false;
  dataMode_ = false;
  inCall_ = false;
  return 1;
}

// In data mode the modem would pass ATH on as call data, so the escape has to come first. ATH is
// sent even if the escape got no answer.
void CTapiConnection::SendHangUp() {
  platform::process::Clock& clock = platform::process::clock();
  std::size_t written = 0;
  if (dataMode_) {
    clock.sleepMs(kGuardMs);
    // The modem answers the escape only after the silence that follows it, so the wait covers
    // both: 1000 + 2000 = 3000 ms.
    if (port_->write("+++", written)) AwaitModemReply(kGuardMs + kReplyMs);
    dataMode_ = false;
  }
  if (port_->write("ATH\r", written)) AwaitModemReply(kReplyMs);
}

void CTapiConnection::AwaitModemReply(std::uint32_t ms) {
  platform::process::Clock& clock = platform::process::clock();
  const std::uint64_t started = clock.tickMs();
  std::string reply;
  for (;;) {
    if (!port_->read(256, reply)) return;
    // The line end on both sides makes the code match as a whole line; the one put in front of the
    // reply lets a code at its very start match too.
    for (const char* final : {"\nOK\r", "\nERROR\r", "\nNO CARRIER\r"})
      if (("\n" + reply).find(final) != std::string::npos) return;
    if (clock.tickMs() - started >= ms) return;
    clock.sleepMs(kPollMs);
  }
}

// Returns 1 while the call stands. A failed read or a carrier reported as off counts as loss; the
// loss is noted and the call hung up before it returns 0.
int CTapiConnection::CheckAndProvideConnection() {
  if (!connected_ || !port_ || !port_->isOpen()) return 0;
  const std::optional<bool> carrier = port_->carrier();
  bool lost = carrier.has_value() && !*carrier;
  std::string bytes;
  if (!port_->read(4096, bytes)) lost = true;
  received_ += bytes;
  if (!lost && !carrier) {
    // Without modem lines the carrier's loss shows only as the modem's result on a line of
    // its own; what came before it is the call's data.
    const std::size_t codeSize = std::strlen(kNoCarrier);
    // Goes back 12 characters, the code's 10 and 2 more, so a code that was incomplete at the last
    // scan is found: with scanned_ at 100 the search starts at 88.
    std::size_t pos = received_.find(kNoCarrier, scanned_ > codeSize + 2 ? scanned_ - codeSize - 2 : 0);
    for (; pos != std::string::npos; pos = received_.find(kNoCarrier, pos + 1)) {
      const std::size_t end = pos + codeSize;
      // The character after the code has not arrived yet, so whether the line ends there is
      // decided on a later call.
      if (end >= received_.size()) break;
      if ((pos == 0 ? atLineStart_ : endsLine(received_[pos - 1])) && endsLine(received_[end])) {
        std::size_t lineStart = pos;
        while (lineStart > 0 && endsLine(received_[lineStart - 1])) --lineStart;
        // Removes the modem's message with the line ends before it: "abc\r\nNO CARRIER\r\n" leaves
        // "abc" as data.
        received_.erase(lineStart);
        lost = true;
        break;
      }
    }
    scanned_ = received_.size();
  }
  if (!lost) return 1;
  HandleLineCallState(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NORMAL);
  // Cleared before hanging up so that no escape sequence or guard time is spent on a call that is
  // already gone.
  dataMode_ = false;
  HangUpCall();
  return 0;
}

// With "abc\r\nNO C" the result is 3, holding back the line ends and the partial code. An empty
// last line could still become the code, so "abc\r\n" gives 3 as well, while "abc\r\nNO X" is
// released whole.
std::size_t CTapiConnection::PendingResultStart() const {
  const std::size_t lastEnd = received_.find_last_of("\r\n");
  const std::size_t lineStart = lastEnd == std::string::npos ? 0 : lastEnd + 1;
  if (lineStart == 0 && !atLineStart_) return received_.size();
  const std::string_view line = std::string_view(received_).substr(lineStart);
  if (std::string_view(kNoCarrier).substr(0, line.size()) != line) return received_.size();
  std::size_t start = lineStart;
  while (start > 0 && endsLine(received_[start - 1])) --start;
  return start;
}

std::string CTapiConnection::TakeReceivedData() {
  // While the modem's NO CARRIER is watched for, a line that may still become it stays, with
  // the line ends before it, until the next bytes tell (or the call ends).
  const bool watched = connected_ && port_ && port_->isOpen() && !port_->carrier().has_value();
  const std::size_t keep = watched ? PendingResultStart() : received_.size();
  std::string taken = received_.substr(0, keep);
  // Must be read before the erase below. When nothing is taken, the start of the store has not
  // moved and the flag keeps its value.
  if (keep > 0) atLineStart_ = endsLine(received_[keep - 1]);
  received_.erase(0, keep);
  // The offsets have shifted, so the bytes held back are scanned again from the start.
  scanned_ = 0;
  return taken;
}
