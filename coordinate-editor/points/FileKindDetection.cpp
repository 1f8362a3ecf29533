// The content kind of a point file, from its first 1024 bytes.
#include "coordinate-editor/points/FileAccess.h"
#include "coordinate-editor/points/MirelPointFile.h"
#include "maker/ivra015/IvraText.h"

#include <algorithm>
#include <array>

namespace mirel {
namespace {

constexpr std::size_t kProbeBytes = 1024;
constexpr std::size_t kTesk16BlankAfterStar = 24;
constexpr std::size_t kTesk8BlankAfterStart = 15;
constexpr std::size_t kSignAfterIndex = 6;

bool isSpaceOrControl(unsigned char c) { return c >= 1 && c <= 32; }

// The position of the first byte at or after i that is not 1 to 32; size when none.
std::size_t skipBlanks(std::string_view bytes, std::size_t i) {
  while (i < bytes.size() && isSpaceOrControl(static_cast<unsigned char>(bytes[i]))) ++i;
  return i;
}

enum class WordTest { Ivra, Other, OutOfBytes };

// The first word after the leading blanks and the ";" comment lines.
WordTest firstWordTest(std::string_view bytes, std::size_t start) {
  std::size_t i = start;
  while (i < bytes.size() && bytes[i] == ';') {
    while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') ++i;
    i = skipBlanks(bytes, i);
  }
  if (i >= bytes.size()) return WordTest::OutOfBytes;
  // The interchange library's rule: the word ends at a blank, or at the separator that the
  // older header form puts right after it.
  const std::size_t end = ivra::firstWordEnd(bytes, i);
  if (end >= bytes.size()) return WordTest::OutOfBytes;
  const std::string_view word = bytes.substr(i, end - i);
  return word == "HEADER" || word == "DATABASE" || word == "THEODOLITE" ? WordTest::Ivra : WordTest::Other;
}

}  // namespace

int DetectContentKind(std::string_view bytes) {
  bytes = bytes.substr(0, std::min(bytes.size(), kProbeBytes));
  const std::size_t start = skipBlanks(bytes, 0);
  if (start >= bytes.size()) return kKindNone;
  switch (firstWordTest(bytes, start)) {
    case WordTest::Ivra: return kKindIvra;
    case WordTest::OutOfBytes: return kKindNone;
    case WordTest::Other: break;
  }
  std::size_t test = start;
  if (bytes[start] == '*') {
    if (start + kTesk16BlankAfterStar >= bytes.size() || bytes[start + kTesk16BlankAfterStar] != ' ') return kKindNone;
    test = start + 1;
  } else if (start + kTesk8BlankAfterStart >= bytes.size() || bytes[start + kTesk8BlankAfterStart] != ' ') {
    return kKindNone;
  }
  if (test + kSignAfterIndex >= bytes.size()) return kKindNone;
  const char index = bytes[test];
  const char sign = bytes[test + kSignAfterIndex];
  return (index == '1' || index == '4') && (sign == '+' || sign == '-') ? kKindTesk16 : kKindNone;
}

int DetectFileKind(const std::string& path) {
  const ScopedFileHandle file(OpenFileHandle(path, kAccessRead, FileCreation::OpenExisting, kAttributeNormal, kShareRead));
  if (!file.valid()) return kKindNone;
  const std::uint64_t size = FileSizeOf(file.get());
  std::array<char, kProbeBytes> bytes{};
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(size, kProbeBytes));
  if (count == 0 || !ReadExactly(file.get(), bytes.data(), count)) return kKindNone;
  return DetectContentKind(std::string_view(bytes.data(), count));
}

}  // namespace mirel
