/*
 * Runs RC4 over a buffer in place and computes MD5 digests, both through OpenSSL. RC4 is fetched
 * once per process from the legacy provider and shared by later calls, while each call has its own
 * context and key stream. As RC4 only combines the data with that stream, the same call with the
 * same key also decrypts.
 */
#include "Components/Basics/Rc4Cipher.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <climits>
#include <memory>
#include <mutex>

namespace basics::crypto {

namespace {

struct CipherDeleter {
  void operator()(EVP_CIPHER* c) const { EVP_CIPHER_free(c); }
};
struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// ERR_get_error takes the oldest entry off this thread's error queue, so each call reports a
// different error.
std::string lastOpenSslError(const char* what) {
  char text[256] = {0};
  ERR_error_string_n(ERR_get_error(), text, sizeof text);
  return std::string(what) + ": " + text;
}

// The default provider stays available beside the legacy one, so loading the legacy
// provider once for the process changes nothing else.
EVP_CIPHER* rc4Cipher(std::string* error) {
  static std::once_flag once;
  static EVP_CIPHER* cipher = nullptr;
  std::call_once(once, [] {
    // Loading a provider explicitly stops OpenSSL from loading the default one by itself, so
    // without this line other algorithms such as MD5 could become unavailable.
    OSSL_PROVIDER_load(nullptr, "default");
    if (OSSL_PROVIDER_load(nullptr, "legacy")) cipher = EVP_CIPHER_fetch(nullptr, "RC4", nullptr);
  });
  if (!cipher && error) *error = lastOpenSslError("RC4 (OpenSSL legacy provider) is not available");
  return cipher;
}

}  // namespace

bool rc4InPlace(const std::uint8_t* key, std::size_t keyLength, std::uint8_t* data, std::size_t length,
                std::string* error) {
  EVP_CIPHER* cipher = rc4Cipher(error);
  if (!cipher) return false;
  std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context(EVP_CIPHER_CTX_new());
  // The order matters: the cipher is chosen first, then the key length, and only then is the key
  // read, with exactly keyLength bytes. OpenSSL takes the length as an int, hence the upper bound.
  if (!context || keyLength == 0 || keyLength > INT_MAX ||
      !EVP_EncryptInit_ex2(context.get(), cipher, nullptr, nullptr, nullptr) ||
      !EVP_CIPHER_CTX_set_key_length(context.get(), static_cast<int>(keyLength)) ||
      !EVP_EncryptInit_ex2(context.get(), nullptr, key, nullptr, nullptr)) {
    if (error) *error = lastOpenSslError("RC4 key set-up failed");
    return false;
  }
  std::size_t done = 0;
  while (done < length) {
    // The update call also counts in int, so long data goes in pieces of 1 MiB; 2.5 MiB takes
    // three. The key stream runs on between pieces, so the split does not alter the result. After
    // a failure, finished pieces stay changed.
    const int chunk = static_cast<int>(std::min<std::size_t>(length - done, 1 << 20));
    int written = 0;
    if (!EVP_EncryptUpdate(context.get(), data + done, &written, data + done, chunk) || written != chunk) {
      if (error) *error = lastOpenSslError("RC4 encryption failed");
      return false;
    }
    done += static_cast<std::size_t>(chunk);
  }
  return true;
}

bool md5(const void* data, std::size_t length, std::uint8_t out[16]) {
  unsigned int size = 0;
  return EVP_Digest(data, length, out, &size, EVP_md5(), nullptr) == 1 && size == 16;
}

}  // namespace basics::crypto
