#pragma once
// The library's one use of OpenSSL for the stream cipher and hashes of its crypto
// classes. RC4 lives in OpenSSL's legacy provider, which is loaded on first use.

#include <cstddef>
#include <cstdint>
#include <string>

namespace basics::crypto {

// Encrypts (and, being its own inverse, decrypts) data in place with RC4 under key.
// False with *error set when the cipher is not available.
bool rc4InPlace(const std::uint8_t* key, std::size_t keyLength, std::uint8_t* data, std::size_t length,
                std::string* error);

// MD5 of bytes (16 bytes out).
bool md5(const void* data, std::size_t length, std::uint8_t out[16]);

}  // namespace basics::crypto
