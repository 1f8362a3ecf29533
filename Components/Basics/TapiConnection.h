#pragma once
// CTapiConnection: dials a data call on a modem line and hands out the line's port once the
// call is connected, so the caller exchanges data over it as over a serial port. The lines
// are the modems of ModemLines.h (name = line name, data = its COM port); the modem is
// driven with AT commands, its result codes taken as the call states they stand for
// (CONNECT connected, BUSY busy, NO CARRIER, NO DIALTONE and NO ANSWER disconnected). The
// last error or progress note is kept as a code and a text. The connection owns its port:
// it can be moved, never copied, and closes the port once, at hang-up.
//
// A number holding anything but dial characters (digits and ",;*#PTW!@", p, t and w taken as
// their capitals) is refused, naming the character, before the line is opened: it could carry
// further AT commands. So are an empty number and one of more than 128 characters, which
// would dial nothing or another number. While
// connected, CheckAndProvideConnection watches the line: the carrier (DCD) where the line
// has modem lines, else the modem's NO CARRIER result on a line of its own; the bytes it
// reads on the way are kept for TakeReceivedData. Hanging up a connected call leaves the
// data mode with the escape sequence ("+++" between guard times) and sends ATH.

#include "platform/serial/Port.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTapiConnection {
 public:
  // Call states and disconnect modes of the telephony interface.
  enum : std::uint32_t {
    LINECALLSTATE_IDLE = 0x1, LINECALLSTATE_DIALTONE = 0x8, LINECALLSTATE_DIALING = 0x10,
    LINECALLSTATE_RINGBACK = 0x20, LINECALLSTATE_BUSY = 0x40, LINECALLSTATE_SPECIALINFO = 0x80,
    LINECALLSTATE_CONNECTED = 0x100, LINECALLSTATE_PROCEEDING = 0x200, LINECALLSTATE_DISCONNECTED = 0x4000,
  };
  enum : std::uint32_t {
    LINEDISCONNECTMODE_NORMAL = 0x1, LINEDISCONNECTMODE_UNKNOWN = 0x2, LINEDISCONNECTMODE_NOANSWER = 0x40,
    LINEDISCONNECTMODE_NODIALTONE = 0x1000,
  };
  static constexpr std::uint32_t kDialSeconds = 60;

  CTapiConnection();
  virtual ~CTapiConnection();
  CTapiConnection(const CTapiConnection&) = delete;
  CTapiConnection& operator=(const CTapiConnection&) = delete;
  CTapiConnection(CTapiConnection&&) noexcept;
  CTapiConnection& operator=(CTapiConnection&&) noexcept;

  int Create(const char* lineName, const char* phoneNumber);
  int DialCall(const char* lineName, const char* phoneNumber);
  // The connected line's port; nullptr without a call.
  platform::serial::Port* GetCommHandle();
  int HangUpCall();
  int CheckAndProvideConnection();
  // The data bytes that CheckAndProvideConnection read from the line, oldest first; taking
  // them empties the store, but for the end of what came: while the line's loss shows only
  // as the modem's NO CARRIER, a last line that may still grow into it (with the line ends
  // before it) waits for the next bytes, so a result split across two reads is still seen.
  std::string TakeReceivedData();
  void GetLastTapiConnectionError(std::uint32_t bufferSize, char* buffer, std::int32_t* code) const;
  // Every note and error set since construction, oldest first.
  const std::vector<std::string>& NoteHistory() const { return notes_; }

 protected:
  void SetLastTapiConnectionError(std::int32_t code, const char* text);
  int MakeTheCall();
  // 0 connected, 1 aborted, 2 time-out, 3 failed.
  int WaitForReply(std::uint32_t seconds);
  void HandleLineCallState(std::uint32_t state, std::uint32_t mode);
  // Whether the number can be dialled: 1 to 128 dial characters (p, t and w taken as their
  // capitals, which it turns them into); else notes why not.
  bool AcceptPhoneNumber(std::string& number);
  // Sends the escape sequence between guard times when the modem is in data mode, then ATH.
  void SendHangUp();
  // Reads what the modem sends for up to ms, until a line starting with one of the texts.
  void AwaitModemReply(std::uint32_t ms);
  // Where the received bytes' last line, if it may still become NO CARRIER, begins (the line
  // ends before it included); the size of the bytes when it cannot.
  std::size_t PendingResultStart() const;

 private:
  struct Line {
    std::string name;
    std::string port;
  };

  std::vector<Line> lines_;
  std::uint32_t lineId_ = 0xFFFFFFFF;
  bool inCall_ = false;
  bool created_ = false;
  std::string phoneNumber_;
  std::string lineName_;
  std::int32_t lastErrorCode_ = 0;
  std::string lastErrorText_;
  std::unique_ptr<platform::serial::Port> port_;
  bool connected_ = false;
  bool callEnded_ = false;
  bool dataMode_ = false;
  std::string received_;
  std::size_t scanned_ = 0;
  // Whether received_ begins a line: the data began after CONNECT, or what was taken ended
  // with a line end.
  bool atLineStart_ = true;
  std::vector<std::string> notes_;
};
