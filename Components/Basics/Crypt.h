#pragma once
// RC4 keyed by the MD5 hash of a password, as the system's base crypto provider derived
// it (a 40-bit key: the first five bytes of the hash, salted with eleven zero bytes), so
// buffers encrypted by earlier versions still decrypt. The password is the machine-bound
// one, or the library's pattern followed by an extra text, which agrees on every machine.

#include "Components/Basics/WinTypes.h"

class CCrypt {
 public:
  CCrypt();
  explicit CCrypt(const char* extraText);
  virtual ~CCrypt() = default;
  CCrypt(const CCrypt&) = default;
  CCrypt& operator=(const CCrypt&) = default;

  // There is no per-user key container on this platform; always 1.
  static int SetupCryptoClient();
  // 1 when data was encrypted (decrypted) in place; 0 for a null buffer or a failure.
  int Encrypt(BYTE* data, unsigned long* length) const;
  int Decrypt(BYTE* data, unsigned long* length) const;

 private:
  CString password_;
};
