/*
 * Holds the per-kind facts of a transfer, namely mark, extension and name, and decides which
 * loaded lines may be sent.
 */
#include "road-alignment/engine/SendLines.h"

#include "platform/text/Numbers.h"
#include "road-alignment/engine/HalvoTexts.h"

#include <algorithm>
#include <array>
#include <string>

namespace halvo {

const char* recordMark(DataKind kind) {
  switch (kind) {
    case DataKind::StakeOut: return "!";
    case DataKind::CrossSections: return "#";
    case DataKind::Alignment: return "$";
    case DataKind::ControlPoints: return "&";
  }
  return "";
}

const char* kindExtension(DataKind kind) {
  switch (kind) {
    case DataKind::StakeOut: return "str";
    case DataKind::CrossSections: return "css";
    case DataKind::Alignment: return "hln";
    case DataKind::ControlPoints: return "fpt";
  }
  return "";
}

// Adds the enum value to the first id, so the order of DataKind and of the text ids must agree;
// ControlPoints, value 3, gives kTextStakeOut + 3.
unsigned kindTextId(DataKind kind) { return kTextStakeOut + static_cast<unsigned>(kind); }

bool ValidateSendLine(std::string_view line, DataKind kind) {
  // Four commas mean five fields; with fewer, find would return npos too early, start would wrap
  // to 0 and the loop would read the line's beginning again.
  if (std::count(line.begin(), line.end(), ',') != 4) return false;
  std::array<std::string_view, 5> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t comma = line.find(',', start);
    fields[i] = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    start = comma + 1;
  }
  using platform::text::crtAtof;
  using platform::text::crtAtol;
  switch (kind) {
    case DataKind::ControlPoints:
      // "P1,3000,5000,," passes, as the last two fields are not looked at.
      return !fields[0].empty() && crtAtof(fields[1]) > 0.0 && crtAtof(fields[2]) > 0.0;
    case DataKind::Alignment: {
      const long type = crtAtol(fields[1]);
      return crtAtof(fields[0]) >= 0.0 && type >= 0 && type <= 3 && crtAtof(fields[2]) != 0.0 &&
             crtAtof(fields[3]) > 0.0 && crtAtof(fields[4]) > 0.0;
    }
    default:
      return false;
  }
}

}  // namespace halvo
