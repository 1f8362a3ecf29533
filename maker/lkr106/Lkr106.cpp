// The Linkor calls: the process's one library state, one lock around every call, and each
// call as a request on the open Session.

#include "maker/lkr106/Lkr106.h"
#include "maker/lkr106/Exchange.h"

#include "maker/lkr106/Payload.h"
#include "maker/lkr106/Session.h"
#include "maker/lkr106/Statuses.h"
#include "platform/prompt/Prompt.h"
#include "platform/serial/PortName.h"

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace {

using namespace lkr106;

// In bytes, without the NUL. Two paths of this length and the NUL between them make 511 bytes,
// which still fits the 512 of one frame.
constexpr std::size_t kLongestPath = 255;

struct Library {
  std::mutex mutex;
  bool initialised = false;
  // Each COM_Init is one user's start, each COM_End one user's end: the library ends with its
  // last user, so one driver's end never ends another driver's start.
  int users = 0;
  // Kept here as well as in the session, so a value set before connecting reaches the session
  // opened later.
  int timeoutSeconds = 3;
  // Outlives the session and is handed to each new one; COM_End does not clear it.
  std::function<bool()> abandon;
  // Set only once the connect request has succeeded. A broken session stays here until
  // COM_CloseConnection or the last COM_End removes it.
  std::unique_ptr<Session> session;
};

// Built on first use, which the language makes safe between threads.
Library& library() {
  static Library lib;
  return lib;
}

// The state a file-system call needs: initialised and connected.
short ready(Library& lib) {
  if (!lib.initialised) return kNotInitialised;
  if (!lib.session) return kNotConnected;
  // A broken line still counts as a connection, so the caller has to close it before
  // COM_OpenConnection will accept a new one.
  if (lib.session->broken()) return kLineBroken;
  return kOk;
}

bool pathFits(const char* path) { return path != nullptr && std::strlen(path) <= kLongestPath; }

// The lock is held for the whole exchange, waiting included, so a second thread's call starts only
// after the first has its answer.
short call(std::uint8_t type, const std::string& payload, std::string& rest) {
  Library& lib = library();
  std::lock_guard<std::mutex> lock(lib.mutex);
  const short state = ready(lib);
  if (state != kOk) return state;
  return lib.session->exchange(type, payload, rest);
}

// The path is checked before the library's state, so a null or over-long path gives kBadArgument
// even when nothing is connected.
short callWithPath(std::uint8_t type, const char* path) {
  if (!pathFits(path)) return kBadArgument;
  std::string rest;
  return call(type, path, rest);
}

short callWithTwoPaths(std::uint8_t type, const char* oldPath, const char* newPath) {
  if (!pathFits(oldPath) || !pathFits(newPath)) return kBadArgument;
  std::string payload = oldPath;
  // The NUL divides the two paths: "A" and "B" travel as A, NUL, B.
  payload += '\0';
  payload += newPath;
  std::string rest;
  return call(type, payload, rest);
}

// out needs width + 1 bytes. "AB" in width 4 becomes AB, two blanks and a NUL; longer text is cut
// at width.
void copyField(char* out, std::size_t width, const std::string& text) {
  std::memset(out, ' ', width);
  std::memcpy(out, text.data(), std::min(width, text.size()));
  out[width] = '\0';
}

// entry is written only after the reply has been decoded, so on a failure it keeps its former
// contents.
short listReply(short status, const std::string& rest, FIL_DSTAT& entry) {
  if (status != kOk) return status;
  WireEntry wire;
  if (!decodeEntry(rest, wire)) return kWrongAnswer;
  copyField(entry.name, kBaseBytes, wire.base);
  copyField(entry.ext, kExtensionBytes, wire.extension);
  entry.attribute = wire.attribute;
  entry.time = wire.time;
  entry.date = wire.date;
  entry.size = wire.size;
  return kOk;
}

std::uint32_t baudOf(COM_BAUD_RATE rate) {
  switch (rate) {
    case COM_BAUD_38400: return 38400;
    case COM_BAUD_19200: return 19200;
    case COM_BAUD_9600: return 9600;
    case COM_BAUD_4800: return 4800;
    case COM_BAUD_2400: return 2400;
  }
  // Reached when a caller casts some other number to the enum; COM_OpenConnection refuses 0.
  return 0;
}

}  // namespace

// The mode has no effect. Each call adds a user and needs its own COM_End, even when the library
// is already running.
short COM_Init(INIT_MODE) {
  Library& lib = library();
  std::lock_guard<std::mutex> lock(lib.mutex);
  ++lib.users;
  lib.initialised = true;
  return kOk;
}

short COM_SetTimeOut(short seconds) {
  Library& lib = library();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised) return kNotInitialised;
  if (seconds < 1) return kBadArgument;
  lib.timeoutSeconds = seconds;
  // An open session takes the new value too, without reconnecting.
  if (lib.session) lib.session->setTimeoutSeconds(seconds);
  return kOk;
}

// The flag itself is not used; the answer only tells whether the library is initialised.
short COM_SetConnDlgFlag(BOOLE) {
  Library& lib = library();
  std::lock_guard<std::mutex> lock(lib.mutex);
  return lib.initialised ? kOk : kNotInitialised;
}

short COM_OpenConnection(COM_PORT port, COM_BAUD_RATE& baudRate, short retries) {
  Library& lib = library();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised) return kNotInitialised;
  if (lib.session) return kAlreadyConnected;
  const std::uint32_t baud = baudOf(baudRate);
  if (port < 0 || baud == 0 || retries < 0) return kBadArgument;
  // Held locally until the instrument has answered, so a failed attempt leaves the library
  // unconnected and free to try again.
  auto session = std::make_unique<Session>();
  std::string error;
  // The caller's number is one less than the port's: 0 opens COM1.
  const short opened = session->open(platform::serial::comName(static_cast<unsigned>(port) + 1), baud, error);
  if (opened != kOk) return opened;
  session->setTimeoutSeconds(lib.timeoutSeconds);
  session->setAbandonCheck(lib.abandon);
  std::string rest;
  // The caller's retries come on top of a base of 3, so 2 passes 5.
  const short status = session->exchange(kConnect, std::string(1, '\x01'), rest, 3 + retries);
  if (status != kOk) {
    session->close();
    return status;
  }
  lib.session = std::move(session);
  return kOk;
}

short COM_UseWindow(void*) {
  Library& lib = library();
  std::lock_guard<std::mutex> lock(lib.mutex);
  return ready(lib);
}

short COM_CloseConnection() {
  Library& lib = library();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised) return kNotInitialised;
  if (!lib.session) return kNotConnected;
  // The disconnect request is a courtesy: it is left out on a broken line, gets no retries, and
  // its status is ignored. The port is closed in either case.
  if (!lib.session->broken()) {
    std::string rest;
    lib.session->exchange(kDisconnect, std::string(), rest, 0);
  }
  lib.session->close();
  lib.session.reset();
  return kOk;
}

// With two users the first call leaves the connection open and the second closes it, without
// sending a disconnect request. A call with no users left still gives kOk.
short COM_End() {
  Library& lib = library();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (lib.users > 0) --lib.users;
  if (lib.users > 0) return kOk;
  if (lib.session) {
    lib.session->close();
    lib.session.reset();
  }
  lib.initialised = false;
  lib.timeoutSeconds = 3;
  return kOk;
}

// Takes no lock and needs no COM_Init, so an open message box does not hold up calls on other
// threads.
short COM_ViewError(short status, const char* title) {
  platform::prompt::Message m;
  m.text = statusText(status);
  m.caption = title != nullptr ? title : "";
  m.icon = platform::prompt::Icon::Error;
  // Going through unsigned short keeps the id within 16 bits: status -1 becomes 65535, not
  // 4294967295.
  m.stringId = static_cast<unsigned>(static_cast<unsigned short>(status));
  platform::prompt::show(m);
  return kOk;
}

short CSV_GetInstrumentName(char name[16]) {
  if (name == nullptr) return kBadArgument;
  std::string rest;
  const short status = call(kInstrumentName, std::string(), rest);
  if (status != kOk) return status;
  // At most 15 bytes, which leaves the last of the 16 for the NUL; a longer name is cut.
  const std::size_t n = std::min<std::size_t>(rest.size(), 15);
  std::memcpy(name, rest.data(), n);
  name[n] = '\0';
  return kOk;
}

short FIL_Medium(const char* drive) { return callWithPath(kMedium, drive); }
short FIL_SetCurrDir(const char* path) { return callWithPath(kSetCurrDir, path); }

short FIL_StartList(const char* pattern, FIL_DSTAT& entry) {
  if (!pathFits(pattern)) return kBadArgument;
  std::string rest;
  const short status = call(kStartList, pattern, rest);
  return listReply(status, rest, entry);
}

// The request carries no position, so it depends on the listing begun by FIL_StartList on the same
// connection.
short FIL_NextList(FIL_DSTAT& entry) {
  std::string rest;
  const short status = call(kNextList, std::string(), rest);
  return listReply(status, rest, entry);
}

short FIL_EndList() {
  std::string rest;
  return call(kEndList, std::string(), rest);
}

short FIL_MkDir(const char* path) { return callWithPath(kMkDir, path); }
short FIL_RmDir(const char* path) { return callWithPath(kRmDir, path); }
short FIL_Delete(const char* path) { return callWithPath(kDelete, path); }
short FIL_Rename(const char* oldPath, const char* newPath) { return callWithTwoPaths(kRename, oldPath, newPath); }
short FIL_RenDir(const char* oldPath, const char* newPath) { return callWithTwoPaths(kRenDir, oldPath, newPath); }

short FIL_InquireDevice(const char* drive, FIL_DEVINFO& info) {
  if (!pathFits(drive)) return kBadArgument;
  std::string rest;
  const short status = call(kInquireDevice, drive, rest);
  if (status != kOk) return status;
  // A reply too short for the number gives kWrongAnswer.
  return getU32(rest, 0, info.freeBytes) ? kOk : kWrongAnswer;
}

short FIL_Open(const char* name, short mode, short, FIL_HANDLE& handle) {
  if (!pathFits(name)) return kBadArgument;
  std::string payload;
  putU16(payload, static_cast<std::uint16_t>(mode));
  // The name follows the two mode bytes without a terminator, since the payload's length marks its
  // end. The third parameter is not used.
  payload += name;
  std::string rest;
  const short status = call(kOpen, payload, rest);
  if (status != kOk) return status;
  std::uint16_t h = 0;
  if (!getU16(rest, 0, h)) return kWrongAnswer;
  handle = h;
  return kOk;
}

short FIL_Read(FIL_HANDLE handle, unsigned short count, FIL_BUFFER& buffer, short) {
  // Cleared first, so after a failure the caller finds no valid bytes.
  buffer.count = 0;
  if (count > FIL_BUFFER_SIZE) return kBadArgument;
  std::string payload;
  putU16(payload, handle);
  putU16(payload, count);
  std::string rest;
  const short status = call(kRead, payload, rest);
  // The end of the file may come with a last piece of data, so it is copied and the status passed
  // on. Callers should use buffer.count before they stop.
  if (status != kOk && status != kEndOfFile) return status;
  // count is at most 450 here, so this also keeps the copy inside buffer.data.
  if (rest.size() > count) return kWrongAnswer;
  std::memcpy(buffer.data, rest.data(), rest.size());
  buffer.count = static_cast<unsigned short>(rest.size());
  return status;
}

short FIL_Write(FIL_HANDLE handle, FIL_BUFFER buffer, short) {
  if (buffer.count > FIL_BUFFER_SIZE) return kBadArgument;
  std::string payload;
  putU16(payload, handle);
  // No count is sent, as the payload length implies it. A full buffer makes 2 + 450 = 452 bytes,
  // within one frame.
  payload.append(buffer.data, buffer.count);
  std::string rest;
  return call(kWrite, payload, rest);
}

short FIL_Close(FIL_HANDLE handle) {
  std::string payload;
  putU16(payload, handle);
  std::string rest;
  return call(kClose, payload, rest);
}

namespace lkr106 {

short exchangeOnConnection(std::uint8_t type, const std::string& payload, std::string& rest) {
  return call(type, payload, rest);
}

// Waits for a running call to finish, then serves the open session and later ones. The check runs
// while a call holds the lock, so it must not call the library itself.
void setAbandonCheck(std::function<bool()> check) {
  Library& lib = library();
  std::lock_guard<std::mutex> lock(lib.mutex);
  lib.abandon = std::move(check);
  if (lib.session) lib.session->setAbandonCheck(lib.abandon);
}

}  // namespace lkr106
