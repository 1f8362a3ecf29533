#pragma once
// The interpreter's text buffer: received text kept in a ring of 2,048 bytes, of which
// 2,047 hold text not yet consumed. Text is consumed record by record: everything before
// the record start may be overwritten.

#include <array>
#include <cstdint>
#include <string_view>

class FrtInputRing {
 public:
  static constexpr std::uint16_t kSize = 2048;
  static constexpr std::uint16_t kCapacity = kSize - 1;

  // All of text or nothing; false when it does not fit beside the unconsumed text.
  bool Append(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(kCapacity - Unconsumed())) return false;
    for (char c : text) {
      bytes_[end_] = c;
      end_ = Next(end_);
    }
    bytes_[end_] = '\0';
    return true;
  }

  void Clear() { recordStart_ = read_ = end_ = 0; bytes_[0] = '\0'; }

  bool AtEnd() const { return read_ == end_; }
  char Peek() const { return bytes_[read_]; }
  void Advance() { if (!AtEnd()) read_ = Next(read_); }

  std::uint16_t ReadPosition() const { return read_; }
  void SetReadPosition(std::uint16_t position) { read_ = position; }
  // The read position goes back to the start of the record being tried.
  void Rewind() { read_ = recordStart_; }
  // The text up to the read position is consumed.
  void ConsumeToRead() { recordStart_ = read_; }
  // All buffered text is dropped.
  void Drop() { recordStart_ = read_ = end_; }
  bool Empty() const { return recordStart_ == end_; }
  // Nothing of the record being tried has been read yet.
  bool AtRecordStart() const { return read_ == recordStart_; }
  std::uint16_t Unconsumed() const { return static_cast<std::uint16_t>((end_ + kSize - recordStart_) % kSize); }

 private:
  static std::uint16_t Next(std::uint16_t position) { return static_cast<std::uint16_t>((position + 1) % kSize); }

  std::array<char, kSize> bytes_{};
  std::uint16_t recordStart_ = 0;
  std::uint16_t read_ = 0;
  std::uint16_t end_ = 0;
};
