/*
 * Encrypts a buffer in place with RC4 and builds the machine-bound password text. The public
 * EncryptData takes the cross-process lock, stores the key through SetPassword, then runs the
 * private overload on the data. Results are numeric error codes with 0 for success; a lock timeout
 * or a cipher failure is also reported to the event log.
 */
#include "Components/Basics/CryptRC4.h"

#include "Components/Basics/EventLog.h"
#include "Components/Basics/Rc4Cipher.h"
#include "platform/process/Clock.h"
#include "platform/process/NamedLock.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

const char kMachinePasswordPattern[9] = "Tq7#Lw2x";

namespace {

constexpr unsigned long kErrorInvalidParameter = 87;
constexpr unsigned long kErrorTimeout = 1460;
constexpr unsigned long kErrorNotSupported = 50;
constexpr std::uint32_t kLockWaitMs = 5000;
constexpr std::uint32_t kLockPollMs = 10;

void report(const std::string& text) { CEventLog("StrivoBasics", text.substr(0, 256 + 64).c_str(), 1, 1); }

// Waits for the lock shared by every process of the user, at most kLockWaitMs.
std::unique_ptr<platform::process::NamedLock> acquireCryptLock() {
  auto& clock = platform::process::clock();
  const std::uint64_t start = clock.tickMs();
  for (;;) {
    // The first try comes before the deadline test, so a free lock is taken without sleeping.
    if (auto lock = platform::process::NamedLock::tryAcquire("CCryptRC4")) return lock;
    if (clock.tickMs() - start >= kLockWaitMs) return nullptr;
    clock.sleepMs(kLockPollMs);
  }
}

}  // namespace

CString CCryptRC4::GenerateMachinePassword(const char* extraText) {
  CString password = kMachinePasswordPattern;
  // A non-null extraText, even an empty one, replaces the host name.
  if (extraText) return password + extraText;
  // One byte is held back from gethostname so that a cut name still ends in zero.
  char host[256] = {0};
  if (::gethostname(host, sizeof host - 1) == 0) password += host;
  return password;
}

unsigned long CCryptRC4::SetPassword(const BYTE* password, unsigned long length) {
  // Clearing first pads a short password with zeros and leaves nothing of a former key; bytes
  // beyond the sixteenth are ignored.
  std::memset(key_, 0, sizeof key_);
  if (password) std::memcpy(key_, password, std::min<unsigned long>(length, sizeof key_));
  hasKey_ = true;
  return 0;
}

unsigned long CCryptRC4::EncryptData(BYTE* data, unsigned long* dataLength) const {
  if (!hasKey_ || !dataLength || (!data && *dataLength > 0)) return kErrorInvalidParameter;
  std::string error;
  if (!basics::crypto::rc4InPlace(key_, sizeof key_, data, *dataLength, &error)) {
    report("CCryptRC4::EncryptData" + error);
    return kErrorNotSupported;
  }
  return 0;
}

unsigned long CCryptRC4::EncryptData(const BYTE* password, unsigned long passwordLength, BYTE* data,
                                     unsigned long* dataLength) {
  // Held until return, so it covers both keying and encryption.
  const auto lock = acquireCryptLock();
  if (!lock) {
    report("CCryptRC4::EncryptData: the lock \"CCryptRC4\" was not free within 5000 ms");
    return kErrorTimeout;
  }
  const unsigned long error = SetPassword(password, passwordLength);
  return error ? error : EncryptData(data, dataLength);
}
