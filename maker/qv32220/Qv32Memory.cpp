/*
 * Owns one calloc block, which Open replaces and Close or the destructor frees.
 */
#include "maker/qv32220/Qv32Memory.h"

#include "maker/qv32220/Qv32Errors.h"

#include "platform/fs/WindowsError.h"

#include <cstdlib>
#include <limits>

CQv32Memory::~CQv32Memory() { Close(); }

void* CQv32Memory::Open(std::size_t count, std::size_t size, long* errorCode, char* errorText, int errorTextSize) {
  Close();
  // Dividing the maximum by size finds an overflow without multiplying; the zero test on size must
  // come first, as it guards the division.
  const bool fits = count != 0 && size != 0 && count <= std::numeric_limits<std::size_t>::max() / size;
  block_ = fits ? std::calloc(count, size) : nullptr;
  if (block_) return block_;
  qv32ReportCode(fits ? platform::fs::kErrorNotEnoughMemory : platform::fs::kErrorInvalidParameter, errorCode,
                 errorText, errorTextSize);
  return nullptr;
}

void CQv32Memory::Close() {
  std::free(block_);
  block_ = nullptr;
}
