/*
 * Shifts each byte of a zero-terminated text by its position modulo period_ plus offset_, in
 * place, and reverses that shift.
 */
#include "Components/Basics/EncryptDecrypt.h"

#include <cstring>

int EncryptDecrypt::Encrypt(char* text) const {
  if (!text) return 0;
  const std::size_t length = std::strlen(text);
  // Checked before anything changes: a byte shifted to zero would end the text early for Decrypt.
  for (std::size_t i = 0; i < length; ++i)
    if (static_cast<unsigned char>(static_cast<unsigned char>(text[i]) + i % period_ + offset_) == 0) return 0;
  for (std::size_t i = 0; i < length; ++i)
    text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) + i % period_ + offset_);
  return 1;
}

int EncryptDecrypt::Decrypt(char* text) const {
  if (!text) return 0;
  const std::size_t length = std::strlen(text);
  for (std::size_t i = 0; i < length; ++i)
    text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) - i % period_ - offset_);
  return 1;
}
