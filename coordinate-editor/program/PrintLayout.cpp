/*
 * Builds the text of the printed list and works out how many points and pages it needs, without
 * touching a painter. Lines are made of cells 16 characters wide, so titles and values line up
 * only in a fixed-pitch font.
 */
#include "coordinate-editor/program/PrintLayout.h"

#include "platform/text/CrtFormat.h"

#include <algorithm>

namespace mirel {
namespace {

constexpr int kHeaderLines = 13;
constexpr std::size_t kField = 16;

std::string trimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string trim(std::string text) {
  text = trimRight(std::move(text));
  // A text of blanks alone has no first character; without this test substr would throw on npos.
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// A coordinate that is not shown gives an empty text, which RightAligned16 turns into 16 blanks,
// so the columns after it keep their place.
std::string coordinateText(bool shown, double value, int fileUnit, const UnitSettings& display) {
  if (!shown) return {};
  return platform::text::crtFormat("%.*lf", static_cast<int>(display.decimals), ToOutputUnit(value, fileUnit, display));
}

}  // namespace

// Height 7000 and line height 100 give 70 - 13 = 57. The lower limit of 1 also keeps the page
// count's divisor above zero.
int LinesPerPage(int pageHeight, int lineHeight) {
  if (lineHeight <= 0) return 1;
  return std::max(1, pageHeight / lineHeight - kHeaderLines);
}

// At 57 lines per page, 57 points give 113 / 57 = 1 page and 58 give 114 / 57 = 2.
int PageCount(int pointCount, int linesPerPage) {
  linesPerPage = std::max(1, linesPerPage);
  return std::max(1, (pointCount + linesPerPage - 1) / linesPerPage);
}

// Padding in front first means there are always 16 characters to take. A text of 20 loses its
// first 4.
std::string RightAligned16(const std::string& text) {
  const std::string padded = std::string(kField, ' ') + text;
  return padded.substr(padded.size() - kField);
}

std::string TitleLine(const std::vector<std::string>& titles) {
  std::string line;
  for (const std::string& title : titles) line += RightAligned16(trimRight(title));
  return line;
}

std::string PointLine(const PointRecord& point, int fileUnit, const UnitSettings& display) {
  const bool position = point.state == kStatePosition || point.state == kStatePositionHeight;
  const bool height = point.state == kStateHeight || point.state == kStatePositionHeight;
  return RightAligned16(trim(std::string(fieldText(point.pointNumber)))) +
         RightAligned16(coordinateText(position, point.y, fileUnit, display)) +
         RightAligned16(coordinateText(position, point.x, fileUnit, display)) +
         RightAligned16(coordinateText(height, point.h, fileUnit, display)) + " " +
         RightAligned16(trimRight(std::string(fieldText(point.code))));
}

std::string PageNumberLine(int page) { return "- " + std::to_string(page) + " -"; }

}  // namespace mirel
