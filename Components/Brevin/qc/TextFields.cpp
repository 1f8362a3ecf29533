/*
 * Takes numbers off the front of a string view, which each call shortens by what it consumed, so
 * successive calls walk along a line. A failed read still removes the leading blanks.
 */
#include "Components/Brevin/qc/TextFields.h"

#include "platform/text/Numbers.h"

namespace qc {

void skipBlanks(std::string_view& text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
    text.remove_prefix(1);
}

bool readLong(std::string_view& text, long& value) {
  skipBlanks(text);
  std::size_t used = 0;
  value = platform::text::crtStrtol(text, &used);
  text.remove_prefix(used);
  return used > 0;
}

bool readDouble(std::string_view& text, double& value) {
  skipBlanks(text);
  std::size_t used = 0;
  value = platform::text::crtStrtod(text, &used);
  text.remove_prefix(used);
  return used > 0;
}

}  // namespace qc
