/*
 * Reads and writes the fixed 16-byte text fields of a point record and answers which coordinates
 * its state code stands for.
 */
#include "coordinate-editor/points/PointRecord.h"

#include "platform/text/Gbk.h"

#include <cstring>

namespace mirel {

bool hasPosition(std::uint8_t state) { return state == kStatePosition || state == kStatePositionHeight; }

bool hasHeight(std::uint8_t state) { return state == kStateHeight || state == kStatePositionHeight; }

bool isCompleteState(std::uint8_t state) {
  return state == kStatePosition || state == kStateHeight || state == kStatePositionHeight;
}

std::string_view fieldText(const TextField& field) {
  const void* nul = std::memchr(field, '\0', kTextFieldSize);
  const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : kTextFieldSize;
  return {field, length};
}

void setFieldText(TextField& field, std::string_view text) {
  const std::size_t length = platform::text::gbkCutLength(text, kTextFieldSize);
  // Clearing all 16 bytes first leaves no tail of a longer earlier text, and an empty text yields
  // the zero first byte that fieldEmpty() tests.
  std::memset(field, 0, kTextFieldSize);
  if (length > 0) std::memcpy(field, text.data(), length);
}

bool fieldEmpty(const TextField& field) { return field[0] == '\0'; }

}  // namespace mirel
