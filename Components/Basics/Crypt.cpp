#include "Components/Basics/Crypt.h"

#include "Components/Basics/CryptRC4.h"
#include "Components/Basics/Rc4Cipher.h"

#include <cstring>

namespace {

constexpr std::size_t kMaxPassword = 255;
constexpr std::size_t kDerivedKeyBytes = 5;  // 40 bits, the base provider's RC4 default

CString limited(CString password) {
  if (password.size() > kMaxPassword) password.resize(kMaxPassword);
  return password;
}

}  // namespace

CCrypt::CCrypt() : password_(limited(CCryptRC4::GenerateMachinePassword(nullptr))) { SetupCryptoClient(); }

CCrypt::CCrypt(const char* extraText)
    : password_(limited(CCryptRC4::GenerateMachinePassword(extraText ? extraText : ""))) {
  SetupCryptoClient();
}

int CCrypt::SetupCryptoClient() { return 1; }

int CCrypt::Encrypt(BYTE* data, unsigned long* length) const {
  if (!data || !length) return 0;
  std::uint8_t hash[16];
  if (!basics::crypto::md5(password_.data(), password_.size(), hash)) return 0;
  std::uint8_t key[16] = {0};
  std::memcpy(key, hash, kDerivedKeyBytes);
  return basics::crypto::rc4InPlace(key, sizeof key, data, *length, nullptr) ? 1 : 0;
}

int CCrypt::Decrypt(BYTE* data, unsigned long* length) const {
  SetupCryptoClient();
  return Encrypt(data, length);
}
