// The upload library's calls on the remote-command connection of maker/lkr106: the frames,
// retries and file requests are that library's; this one adds its own return codes and the
// time-out that can be lifted.

#include "maker/loadix107/Loadix107.h"

#include "maker/loadix107/Requests.h"
#include "maker/lkr106/Exchange.h"
#include "maker/lkr106/Lkr106.h"
#include "maker/lkr106/Payload.h"
#include "maker/lkr106/Statuses.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace loadix107 {

namespace {

// The wait, in seconds, that stands for "no time-out": the longest the connection accepts.
constexpr short kLongestWait = 32767;

struct State {
  std::mutex mutex;
  short timeOut = 3;
};

State& state() {
  static State s;
  return s;
}

// The connection's statuses in this library's codes; the instrument's own pass unchanged.
short codeOf(short status) {
  switch (status) {
    case lkr106::kNotInitialised:
    case lkr106::kNotConnected: return RC_PORT_NOT_OPEN;
    case lkr106::kPortFailed: return RC_PORT_UNAVAILABLE;
    case lkr106::kNoReply:
    case lkr106::kDamaged: return RC_NO_INSTRUMENT;
    case lkr106::kLineBroken: return RC_LINE_BROKEN;
    default: return status;
  }
}

short listed(short status, const ::FIL_DSTAT& wire, FIL_DSTAT& entry) {
  if (status == lkr106::kOk) {
    std::memcpy(entry.name, wire.name, sizeof entry.name);
    std::memset(entry.ext, 0, sizeof entry.ext);
    std::memcpy(entry.ext, wire.ext, sizeof wire.ext);
    entry.size = wire.size;
  }
  return codeOf(status);
}

}  // namespace

short COM_Init() {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().timeOut = 3;
  return codeOf(::COM_Init(0));
}

short COM_End() { return codeOf(::COM_End()); }

short COM_ShowDialogs(bool show) { return codeOf(::COM_SetConnDlgFlag(show ? 1 : 0)); }

short COM_OpenConnection(COM_PORT port, COM_BAUD_RATE& baudRate, short retries) {
  ::COM_BAUD_RATE wire = static_cast<::COM_BAUD_RATE>(baudRate);
  return codeOf(::COM_OpenConnection(port, wire, retries));
}

short COM_CloseConnection() { return codeOf(::COM_CloseConnection()); }

short COM_GetTimeOut(short& seconds) {
  std::lock_guard<std::mutex> lock(state().mutex);
  seconds = state().timeOut;
  return RC_OK;
}

short COM_SetTimeOut(short seconds) {
  if (seconds == 0 || seconds < NO_TIME_OUT) return codeOf(lkr106::kBadArgument);
  const short status = ::COM_SetTimeOut(seconds == NO_TIME_OUT ? kLongestWait : seconds);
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
  if (rest.size() != 1 || static_cast<unsigned char>(rest[0]) > COM_BAUD_2400) return codeOf(lkr106::kWrongAnswer);
  baudRate = static_cast<COM_BAUD_RATE>(rest[0]);
  return RC_OK;
}

short COM_SetBaudRate(COM_BAUD_RATE baudRate) {
  if (baudRate < COM_BAUD_38400 || baudRate > COM_BAUD_2400) return codeOf(lkr106::kBadArgument);
  std::string rest;
  return codeOf(lkr106::exchangeOnConnection(kSetBaudRate, std::string(1, static_cast<char>(baudRate)), rest));
}

short COM_Local() {
  std::string rest;
  return codeOf(lkr106::exchangeOnConnection(kLocalMode, std::string(), rest));
}

short CSV_GetSWVersion(short& major, short& minor, short& build) {
  std::string rest;
  const short status = lkr106::exchangeOnConnection(kGetSwVersion, std::string(), rest);
  if (status != lkr106::kOk) return codeOf(status);
  std::uint16_t values[3] = {};
  for (int i = 0; i < 3; ++i) {
    if (!lkr106::getU16(rest, static_cast<std::size_t>(2 * i), values[i])) return codeOf(lkr106::kWrongAnswer);
  }
  major = static_cast<short>(values[0]);
  minor = static_cast<short>(values[1]);
  build = static_cast<short>(values[2]);
  return RC_OK;
}

namespace {

short ask(std::uint8_t type, const std::string& payload, std::string& rest) {
  return codeOf(lkr106::exchangeOnConnection(type, payload, rest));
}

std::string slotPayload(short slot) {
  std::string payload;
  lkr106::putU16(payload, static_cast<std::uint16_t>(slot));
  return payload;
}

// The u32 words of a reply; false when they are not all there.
template <std::size_t N>
bool words(const std::string& rest, std::uint32_t (&out)[N]) {
  if (rest.size() != 4 * N) return false;
  for (std::size_t i = 0; i < N; ++i) lkr106::getU32(rest, 4 * i, out[i]);
  return true;
}

void copyName(char* out, std::size_t width, const std::string& rest, std::size_t from) {
  std::memset(out, 0, width);
  if (rest.size() > from) std::memcpy(out, rest.data() + from, std::min(width - 1, rest.size() - from));
}

}  // namespace

short LDR_GetApplHandle(const char* name, short& handle) {
  if (name == nullptr) return codeOf(lkr106::kBadArgument);
  std::string rest;
  const short status = ask(kGetApplHandle, name, rest);
  if (status != RC_OK) return status;
  std::uint16_t h = 0;
  if (!lkr106::getU16(rest, 0, h)) return codeOf(lkr106::kWrongAnswer);
  handle = static_cast<short>(h);
  return RC_OK;
}

short LDR_DelPrgm(short handle) {
  std::string rest;
  return ask(kDelPrgm, slotPayload(handle), rest);
}

short LDR_GetPrgmInfo(short slot, LDR_GEN_OBJ_TY& program) {
  std::string rest;
  const short status = ask(kGetPrgmInfo, slotPayload(slot), rest);
  if (status != RC_OK) return status;
  if (rest.size() < 12) return codeOf(lkr106::kWrongAnswer);
  lkr106::getU32(rest, 0, program.objectType);
  lkr106::getU16(rest, 4, program.versionMajor);
  lkr106::getU16(rest, 6, program.versionMinor);
  lkr106::getU32(rest, 8, program.identifier);
  copyName(program.name, sizeof program.name, rest, 12);
  return RC_OK;
}

short LDR_GetPrgmInfo_Fx(short slot, LDR_OBJ_GEN_Fx_TYPE& program) {
  std::string rest;
  const short status = ask(kGetPrgmInfoFx, slotPayload(slot), rest);
  if (status != RC_OK) return status;
  if (rest.size() < 8) return codeOf(lkr106::kWrongAnswer);
  lkr106::getU16(rest, 0, program.objectType);
  lkr106::getU16(rest, 2, program.versionMajor);
  lkr106::getU16(rest, 4, program.versionMinor);
  lkr106::getU16(rest, 6, program.versionBuild);
  copyName(program.name, sizeof program.name, rest, 8);
  return RC_OK;
}

short MEM_GetMemoryResources(short& flashKind, short& ramKind) {
  std::string rest;
  const short status = ask(kGetMemoryResources, std::string(), rest);
  if (status != RC_OK) return status;
  std::uint16_t flash = 0, ram = 0;
  if (rest.size() != 4 || !lkr106::getU16(rest, 0, flash) || !lkr106::getU16(rest, 2, ram))
    return codeOf(lkr106::kWrongAnswer);
  flashKind = static_cast<short>(flash);
  ramKind = static_cast<short>(ram);
  return RC_OK;
}

short MEM_GetMemInfo(MEM_INFO& info) {
  std::string rest;
  const short status = ask(kGetMemInfo, std::string(), rest);
  if (status != RC_OK) return status;
  return words(rest, info.words) ? RC_OK : codeOf(lkr106::kWrongAnswer);
}

short MEM_FlashStatus(MEM_FLASH_STATUS& flash) {
  std::string rest;
  const short status = ask(kFlashStatus, std::string(), rest);
  if (status != RC_OK) return status;
  return words(rest, flash.words) ? RC_OK : codeOf(lkr106::kWrongAnswer);
}

short CSV_GetInstrumentName(char name[20]) {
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
    std::strncpy(info.device, device, sizeof info.device - 1);
    info.freeBytes = wire.freeBytes;
  }
  return codeOf(status);
}
short FIL_Delete(const char* path) { return codeOf(::FIL_Delete(path)); }
short FIL_MkDir(const char* path) { return codeOf(::FIL_MkDir(path)); }
short FIL_Open(const char* path, short mode, short reserved, FIL_HANDLE& handle) {
  return codeOf(::FIL_Open(path, mode, reserved, handle));
}
short FIL_Read(FIL_HANDLE handle, unsigned short count, FIL_BUFFER& block, short wait) {
  ::FIL_BUFFER wire;
  const short status = ::FIL_Read(handle, count, wire, wait);
  std::memcpy(block.data, wire.data, wire.count);
  block.count = wire.count;
  return codeOf(status);
}
short FIL_Write(FIL_HANDLE handle, FIL_BUFFER block, short wait) {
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
short FIL_NextList(FIL_DSTAT& entry) {
  ::FIL_DSTAT wire;
  return listed(::FIL_NextList(wire), wire, entry);
}
short FIL_EndList() { return codeOf(::FIL_EndList()); }

}  // namespace loadix107
