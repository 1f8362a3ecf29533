#pragma once
// One point of the coordinate list: the record the point readers fill and the grid and
// the writers read. Texts are fixed 16-byte fields, NUL-padded; a 16-character text fills
// its field without a terminator, so a field is always read through fieldText().

#include <cstdint>
#include <string>
#include <string_view>

namespace mirel {

inline constexpr std::size_t kTextFieldSize = 16;
inline constexpr int kAttributeCount = 8;
inline constexpr int kWordValueCount = 6;  // words 81 to 86

using TextField = char[kTextFieldSize];

// Which coordinates a point has.
enum CoordinateState : std::uint8_t {
  kStateNone = 0,
  kStatePosition = 1,          // Y and X
  kStateHeight = 2,
  kStatePositionHeight = 3,
  kStateYOnly = 4,
  kStateXOnly = 5,
  kStateYHeight = 6,
  kStateXHeight = 7,
};

// Whether a point with this state has a full position, a height, or is kept at all by the
// readers that drop incomplete points.
bool hasPosition(std::uint8_t state);
bool hasHeight(std::uint8_t state);
bool isCompleteState(std::uint8_t state);

// A new record is all zero bytes: value-initialise it (PointRecord record{}).
struct PointRecord {
  double y;
  double x;
  double h;
  TextField pointNumber;
  TextField code;
  TextField attributes[kAttributeCount];
  std::uint8_t state;
  double wordValues[kWordValueCount];
  std::int32_t wordPresent[kWordValueCount];
};

// The text of a field: up to its first NUL, at most 16 bytes.
std::string_view fieldText(const TextField& field);
// Replaces the field with text, cut to 16 bytes without splitting a GBK character.
void setFieldText(TextField& field, std::string_view text);
bool fieldEmpty(const TextField& field);

}  // namespace mirel
