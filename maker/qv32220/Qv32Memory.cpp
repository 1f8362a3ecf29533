#include "maker/qv32220/Qv32Memory.h"

#include "platform/fs/WindowsError.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

CQv32Memory::~CQv32Memory() { Close(); }

void* CQv32Memory::Open(std::size_t count, std::size_t size, long* errorCode, char* errorText, int errorTextSize) {
  Close();
  const bool fits = count != 0 && size != 0 && count <= std::numeric_limits<std::size_t>::max() / size;
  block_ = fits ? std::calloc(count, size) : nullptr;
  if (block_) return block_;
  const std::uint32_t code = fits ? platform::fs::kErrorNotEnoughMemory : platform::fs::kErrorInvalidParameter;
  if (errorCode) *errorCode = static_cast<long>(code);
  if (errorText && errorTextSize > 0) {
    const std::string text = platform::fs::windowsErrorText(code);
    std::strncpy(errorText, text.c_str(), static_cast<std::size_t>(errorTextSize) - 1);
    errorText[errorTextSize - 1] = '\0';
  }
  return nullptr;
}

void CQv32Memory::Close() {
  std::free(block_);
  block_ = nullptr;
}
