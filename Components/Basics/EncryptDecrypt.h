#pragma once
// A simple character shifter: the byte at position i moves by (i mod period) + offset.
// A shift that would turn a character into 0 would cut the text for the later decryption,
// so Encrypt refuses such a text and leaves it unchanged.

class EncryptDecrypt {
 public:
  EncryptDecrypt() = default;
  // 1 when the text was shifted in place; 0 for a null text or one the shift would cut.
  int Encrypt(char* text) const;
  int Decrypt(char* text) const;

 private:
  unsigned char offset_ = 7;
  unsigned char period_ = 13;
};
