#pragma once
// CQv32Memory: one zeroed memory block of count x size bytes, freed by Close or by the
// object going. The tail is the error outputs of Qv32220.h.

#include <cstddef>

class CQv32Memory {
 public:
  CQv32Memory() = default;
  virtual ~CQv32Memory();
  CQv32Memory(const CQv32Memory&) = delete;
  CQv32Memory& operator=(const CQv32Memory&) = delete;

  // The block (an earlier one is freed first); null when count x size overflows, is 0 or
  // cannot be had (error 8).
  void* Open(std::size_t count, std::size_t size, long* errorCode, char* errorText, int errorTextSize);
  void Close();

 private:
  void* block_ = nullptr;
};
