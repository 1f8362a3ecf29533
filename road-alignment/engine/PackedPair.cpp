/*
 * Turns a record's packed first field into two decimal coordinates and passes everything from the
 * comma on through unchanged.
 */
#include "road-alignment/engine/PackedPair.h"

#include "platform/text/CrtFormat.h"

namespace halvo {
namespace {

int base62Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 36;
  return -1;
}

}  // namespace

std::string DecodePackedPair(std::string_view record) {
  const std::size_t comma = record.find(',');
  const std::string_view field = record.substr(0, comma);
  double numbers[2] = {0.0, 0.0};
  int current = 0;
  double placeValue = 1.0;
  // Reading from the right meets the units digit first, so "1A-Z,7" gives Z = 35, then 1A = 62 +
  // 10 = 72, and comes out as "0.072,-0.035,7" with a line end.
  for (std::size_t i = field.size(); i-- > 0;) {
    const char c = field[i];
    const int digit = base62Digit(c);
    if (digit >= 0) {
      numbers[current] += digit * placeValue;
      placeValue *= 62.0;
    } else if (current == 0 && (c == '+' || c == '-')) {
      // The sign belongs only to the number behind it.
      numbers[0] *= c == '-' ? -0.001 : 0.001;
      current = 1;
      placeValue = 1.0;
    }
  }
  numbers[1] *= 0.001;
  std::string out = platform::text::crtFormat("%.3lf,%.3lf", numbers[1], numbers[0]);
  if (comma != std::string_view::npos) out += record.substr(comma);
  out += "\r\n";
  return out;
}

}  // namespace halvo
