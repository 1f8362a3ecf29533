#pragma once
// RC4 keyed by the first 16 bytes of a password, serialised across processes by the named
// lock "CCryptRC4" (waited for at most 5000 ms), and the machine-bound password: a fixed
// pattern of the library followed by the computer's name (or by the caller's extra text).
// RC4 with such a password hides a text from a casual look only; secrets kept in the
// registry use REG::WriteCrypt, which does not rely on it.

#include "Components/Basics/WinTypes.h"

class CCryptRC4 {
 public:
  CCryptRC4() = default;
  virtual ~CCryptRC4() = default;

  static CString GenerateMachinePassword(const char* extraText);

  // Encrypts data in place with the password (RC4 is its own inverse, so the same call
  // decrypts). 0 on success, else an error code, reported to the event log.
  unsigned long EncryptData(const BYTE* password, unsigned long passwordLength, BYTE* data,
                            unsigned long* dataLength);

 private:
  unsigned long SetPassword(const BYTE* password, unsigned long length);
  unsigned long EncryptData(BYTE* data, unsigned long* dataLength) const;

  BYTE key_[16] = {};
  bool hasKey_ = false;
};

// The pattern that begins every machine-bound password.
extern const char kMachinePasswordPattern[9];
