/*
 * Allocates, measures and frees length-prefixed UTF-16 strings. The pointer handed out lies just
 * past the prefix, so SysFreeString and SysStringLen step back to reach the block.
 */
#include "platform/com/Bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The length word sits before the characters; the byte count it holds excludes the zero.
constexpr std::size_t kPrefix = sizeof(std::uint32_t);
// Works out to 2147483644 characters: 4294967288 bytes, which with prefix and zero still fit in 32
// bits.
constexpr std::uint32_t kMaxLength = (std::numeric_limits<std::uint32_t>::max() - kPrefix) / sizeof(OLECHAR) - 1;

// Valid only for a pointer made by SysAllocStringLen.
std::uint32_t* prefixOf(BSTR text) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(text) - kPrefix);
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length) {
  if (length > kMaxLength) return nullptr;
  const std::size_t bytes = std::size_t{length} * sizeof(OLECHAR);
  // Two characters take 4 + 4 + 2 = 10 bytes.
  auto* block = static_cast<unsigned char*>(std::malloc(kPrefix + bytes + sizeof(OLECHAR)));
  if (block == nullptr) return nullptr;
  const auto byteCount = static_cast<std::uint32_t>(bytes);
  std::memcpy(block, &byteCount, kPrefix);
  auto* characters = reinterpret_cast<OLECHAR*>(block + kPrefix);
  if (text != nullptr) std::memcpy(characters, text, bytes);
  characters[length] = 0;
  return characters;
}

// Stops at the first zero; text with embedded zeros needs SysAllocStringLen.
BSTR SysAllocString(const OLECHAR* text) {
  if (text == nullptr) return nullptr;
  std::size_t length = 0;
  while (text[length] != 0) ++length;
  if (length > kMaxLength) return nullptr;
  return SysAllocStringLen(text, static_cast<std::uint32_t>(length));
}

void SysFreeString(BSTR text) {
  if (text != nullptr) std::free(prefixOf(text));
}

std::uint32_t SysStringLen(BSTR text) {
  if (text == nullptr) return 0;
  std::uint32_t bytes = 0;
  std::memcpy(&bytes, prefixOf(text), kPrefix);
  return bytes / sizeof(OLECHAR);
}

namespace platform::com {

std::u16string_view bstrView(BSTR text) { return {text == nullptr ? u"" : text, SysStringLen(text)}; }

BSTR allocBstr(std::u16string_view text) {
  // Checked before the cast, which would cut a huge size down to a small one.
  if (text.size() > kMaxLength) return nullptr;
  return SysAllocStringLen(text.data(), static_cast<std::uint32_t>(text.size()));
}

}  // namespace platform::com
