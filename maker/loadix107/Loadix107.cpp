// The upload library's calls on the remote-command connection of maker/lkr106: the frames,
// retries and file requests are that library's; this one adds its own return codes and the
// time-out that can be lifted.

#include "maker/loadix107/Loadix107.h"

#include "maker/loadix107/Call.h"
#include "maker/loadix107/Requests.h"
#include "maker/lkr106/Exchange.h"
#include "maker/lkr106/Lkr106.h"
#include "maker/lkr106/Payload.h"
#include "maker/lkr106/Statuses.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace loadix107 {

using detail::codeOf;

namespace {

// The wait, in seconds, that stands for "no time-out": the longest the connection accepts.
constexpr short kLongestWait = 32767;

struct State {
  // Guards timeOut, which calls from different threads may read and set.
  std::mutex mutex;
  // The value as the caller gave it, so NO_TIME_OUT is kept as such and not as the long wait that
  // stands in for it.
  short timeOut = 3;
};

// A local static is created on first use, and C++ makes that creation thread-safe.
State& state() {
  static State s;
  return s;
}

// Copies a directory entry into this library's own struct, on success only, and translates the
// status. StartList and NextList share it.
short listed(short status, const ::FIL_DSTAT& wire, FIL_DSTAT& entry) {
  if (status == lkr106::kOk) {
    std::memcpy(entry.name, wire.name, sizeof entry.name);
    // The extension is cleared first because the copy below fills just the wire field's size;
    // whatever lies behind it stays zero.
    std::memset(entry.ext, 0, sizeof entry.ext);
    std::memcpy(entry.ext, wire.ext, sizeof wire.ext);
    entry.size = wire.size;
  }
  return codeOf(status);
}

}  // namespace

short COM_Init() {
  std::lock_guard<std::mutex> lock(state().mutex);
  // Forgets a time-out set before, so COM_GetTimeOut reports 3 again.
  state().timeOut = 3;
  return codeOf(::COM_Init(0));
}

short COM_End() { return codeOf(::COM_End()); }

short COM_ShowDialogs(bool show) { return codeOf(::COM_SetConnDlgFlag(show ? 1 : 0)); }

// The cast carries the number over, so both COM_BAUD_RATE enums must give a speed the same value.
short COM_OpenConnection(COM_PORT port, COM_BAUD_RATE& baudRate, short retries) {
  ::COM_BAUD_RATE wire = static_cast<::COM_BAUD_RATE>(baudRate);
  return codeOf(::COM_OpenConnection(port, wire, retries));
}

short COM_CloseConnection() { return codeOf(::COM_CloseConnection()); }

short COM_SetAbandonCheck(std::function<bool()> check) {
  // The session asks the check while it waits for a reply; a true answer ends the call with 3110.
  // An empty function removes the check.
  lkr106::setAbandonCheck(std::move(check));
  return RC_OK;
}

short COM_GetTimeOut(short& seconds) {
  std::lock_guard<std::mutex> lock(state().mutex);
  seconds = state().timeOut;
  return RC_OK;
}

short COM_SetTimeOut(short seconds) {
  // Zero is refused, and so is anything below NO_TIME_OUT.
  if (seconds == 0 || seconds < NO_TIME_OUT) return codeOf(lkr106::kBadArgument);
  // The connection knows no endless wait, so NO_TIME_OUT becomes 32767 s, a little over nine
  // hours. In milliseconds that is 32,767,000, which still fits the session's 32-bit wait.
  const short status = ::COM_SetTimeOut(seconds == NO_TIME_OUT ? kLongestWait : seconds);
  // The new value is recorded once the connection has accepted it, so a refused one does not show
  // in COM_GetTimeOut.
  if (status == lkr106::kOk) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().timeOut = seconds;
  }
  return codeOf(status);
}

short COM_GetBaudRate(COM_BAUD_RATE& baudRate) {
  std::string rest;
  const short status = lkr106::exchangeOnConnection(kGetBaudRate, std::string(), rest);
  if (status != lkr106::kOk) return codeOf(status);
  // The reply must be exactly one byte within the enum. Comparing it as unsigned char keeps a byte
  // of 0x80 or more from passing as a negative number. baudRate is written after this check.
  if (rest.size() != 1 || static_cast<unsigned char>(rest[0]) > COM_BAUD_2400) return codeOf(lkr106::kWrongAnswer);
  baudRate = static_cast<COM_BAUD_RATE>(rest[0]);
  return RC_OK;
}

short COM_SetBaudRate(COM_BAUD_RATE baudRate) {
  // The enum runs from the fastest speed to the slowest, which is why 38400 is the lower bound and
  // 2400 the upper.
  if (baudRate < COM_BAUD_38400 || baudRate > COM_BAUD_2400) return codeOf(lkr106::kBadArgument);
  std::string rest;
  return codeOf(lkr106::exchangeOnConnection(kSetBaudRate, std::string(1, static_cast<char>(baudRate)), rest));
}

short COM_Local() {
  std::string rest;
  return codeOf(lkr106::exchangeOnConnection(kLocalMode, std::string(), rest));
}

short CSV_GetSWVersion(short& major, short& minor, short& build) {
  return detail::threeNumbers(kGetSwVersion, major, minor, build);
}

short CSV_GetInstrumentName(char name[20]) {
  // The call below fills a 16-byte buffer while the caller's has 20, so the name goes through this
  // one. It starts zeroed, and the last four bytes of the caller's buffer are left alone.
  char shortName[16] = {};
  const short status = ::CSV_GetInstrumentName(shortName);
  if (status == lkr106::kOk && name != nullptr) {
    for (int i = 0; i < 16; ++i) name[i] = shortName[i];
  }
  return codeOf(status);
}

short FIL_InquireDevice(const char* device, FIL_DEVINFO& info) {
  ::FIL_DEVINFO wire;
  const short status = ::FIL_InquireDevice(device, wire);
  if (status == lkr106::kOk) {
    std::memset(info.device, 0, sizeof info.device);
    // The device name is the caller's own text, not part of the reply. Copying one byte less than
    // the cleared field keeps a NUL at the end.
    std::strncpy(info.device, device, sizeof info.device - 1);
    info.freeBytes = wire.freeBytes;
  }
  return codeOf(status);
}
short FIL_SetCurrDir(const char* path) { return codeOf(::FIL_SetCurrDir(path)); }
short FIL_Delete(const char* path) { return codeOf(::FIL_Delete(path)); }
short FIL_MkDir(const char* path) { return codeOf(::FIL_MkDir(path)); }
short FIL_Open(const char* path, short mode, short reserved, FIL_HANDLE& handle) {
  return codeOf(::FIL_Open(path, mode, reserved, handle));
}
short FIL_Read(FIL_HANDLE handle, unsigned short count, FIL_BUFFER& block, short wait) {
  ::FIL_BUFFER wire;
  const short status = ::FIL_Read(handle, count, wire, wait);
  // Copied whatever the status is, because the last block of a file arrives together with
  // kEndOfFile. With a test on kOk here, the end of each such file would be lost.
  std::memcpy(block.data, wire.data, wire.count);
  block.count = wire.count;
  return codeOf(status);
}
short FIL_Write(FIL_HANDLE handle, FIL_BUFFER block, short wait) {
  // Must come before the copy, which would otherwise run past the end of the buffer.
  if (block.count > FIL_BUFFER_SIZE) return codeOf(lkr106::kBadArgument);
  ::FIL_BUFFER wire;
  std::memcpy(wire.data, block.data, block.count);
  wire.count = block.count;
  return codeOf(::FIL_Write(handle, wire, wait));
}
short FIL_Close(FIL_HANDLE handle) { return codeOf(::FIL_Close(handle)); }
short FIL_StartList(const char* path, FIL_DSTAT& entry) {
  ::FIL_DSTAT wire;
  return listed(::FIL_StartList(path, wire), wire, entry);
}
// The end of the list shows as kNoEntry, 3932, which codeOf passes on unchanged; entry then keeps
// its former content.
short FIL_NextList(FIL_DSTAT& entry) {
  ::FIL_DSTAT wire;
  return listed(::FIL_NextList(wire), wire, entry);
}
short FIL_EndList() { return codeOf(::FIL_EndList()); }

}  // namespace loadix107
