/*
 * Turns the points in memory into the bytes of a Tesk file, then saves them in one go.
 * WriteTeskFile picks the data width from the variant and calls formatFile, which walks the rows
 * and lets appendPointLine add a line for each point it accepts. Unit digit, decimals and
 * converted values all come from TeskOutputUnit, so they agree with one another. A failure comes
 * back as false or an empty result with its text in error_, and stopped_ tells a requested stop
 * from a coordinate that does not fit.
 */
#include "coordinate-editor/points/TeskWriter.h"

#include "coordinate-editor/points/PointMessages.h"
#include "coordinate-editor/points/TeskUnits.h"
#include "coordinate-editor/points/TeskWord.h"
#include "platform/fs/AtomicSave.h"
#include "platform/text/CrtFormat.h"

namespace mirel {
namespace {

constexpr int kLastLineNumber = 9999;

// Tesk-16 also leaves out a field that holds nothing but blanks; for Tesk-8 fieldEmpty alone
// decides.
bool hasTextToWrite(const TextField& field, std::size_t width) {
  if (width == tesk::kShortWidth) return !fieldEmpty(field);
  return !tesk::trimTrailingBlanks(fieldText(field)).empty();
}

}  // namespace

TeskWriter::TeskWriter(const PointFileContents& file) : file_(file) {}

bool TeskWriter::appendPointLine(std::string& out, const PointRecord& point, std::size_t row, int lineNumber,
                                 std::size_t width, char unitDigit, int decimals) {
  // Built apart from out and joined to it at the end, so a coordinate that does not fit leaves no
  // half line behind.
  std::string line(tesk::lineMark(width));
  line += tesk::pointNumberWord(lineNumber, fieldText(point.pointNumber), width);
  if (hasTextToWrite(point.code, width)) line += tesk::textWord(71, fieldText(point.code), width);
  for (int i = 0; i < kAttributeCount; ++i)
    if (hasTextToWrite(point.attributes[i], width)) line += tesk::textWord(72 + i, fieldText(point.attributes[i]), width);

  const UnitSettings output = TeskOutputUnit(file_.m_unitSettings);
  const auto appendCoordinate = [&](int index, const char* axis, double value) {
    const double inOutputUnit = ToOutputUnit(value, file_.m_nFileUnit, output);
    // With 3 decimals and width 8, 99999.999 becomes 99999999 and fits, while 100000 becomes 10^8,
    // one digit too many, and is refused.
    const std::optional<tesk::WordNumber> number = tesk::toWordNumber(inOutputUnit, decimals, width);
    if (!number) {
      error_ = "point " + std::string(fieldText(point.pointNumber)) + " (row " + std::to_string(row + 1) + "): " +
               axis + " = " + platform::text::crtFormat("%.*f", decimals, inOutputUnit) + " has more than " +
               std::to_string(width) + " digits with " + std::to_string(decimals) + " decimals";
      return false;
    }
    line += tesk::coordinateWord(index, unitDigit, *number, width);
    return true;
  };
  // Y goes out as word 81 before X as word 82; the || stops at the first value that does not fit,
  // so error_ names that one.
  if (hasPosition(point.state) && (!appendCoordinate(81, "Y", point.y) || !appendCoordinate(82, "X", point.x)))
    return false;
  if (hasHeight(point.state) && !appendCoordinate(83, "H", point.h)) return false;
  line += "\r\n";
  out += line;
  return true;
}

std::optional<std::string> TeskWriter::formatFile(std::size_t width, WorkSteps* steps) {
  error_.clear();
  stopped_ = false;
  if (steps != nullptr) steps->setTotal(file_.m_points.size());
  const char unitDigit = EncodeTeskUnit(file_.m_unitSettings);
  const int decimals = TeskOutputUnit(file_.m_unitSettings).decimals;
  // Room for the longest line of every point, so the text is never moved while it grows.
  constexpr std::size_t kWordsPerLine = 1 + 1 + kAttributeCount + 3;
  std::string out;
  // Per point: one byte for the line mark, the words at their full step, and two for CR LF.
  out.reserve(file_.m_points.size() * (1 + kWordsPerLine * tesk::wordStep(width) + 2));
  int lineNumber = 0;
  for (std::size_t row = 0; row < file_.m_points.size(); ++row) {
    // Polled on row 0 and then every 1024 rows, so a stop requested beforehand ends the work
    // before the first line is formatted.
    if (steps != nullptr && row % 1024 == 0) {
      if (steps->stopRequested()) {
        stopped_ = true;
        error_ = "stopped at row " + std::to_string(row + 1);
        return std::nullopt;
      }
      steps->setDone(row);
    }
    const PointRecord& point = file_.m_points[row];
    // Every point counts, written or not, and the count starts again after 9999.
    if (++lineNumber > kLastLineNumber) lineNumber = 1;
    if (fieldEmpty(point.pointNumber) || !isCompleteState(point.state)) continue;
    if (!appendPointLine(out, point, row, lineNumber, width, unitDigit, decimals)) return std::nullopt;
  }
  return out;
}

bool TeskWriter::WriteTeskFile(std::string_view path, int variant, WorkSteps* steps) {
  if (variant != kTeskVariant8 && variant != kTeskVariant16) {
    error_ = std::string(path) + ": no Tesk variant " + std::to_string(variant);
    return false;
  }
  const std::optional<std::string> bytes =
      formatFile(variant == kTeskVariant8 ? tesk::kShortWidth : tesk::kLongWidth, steps);
  if (!bytes) {
    error_ = std::string(path) + ": " + error_;
    // The one other way to get no bytes is a coordinate that does not fit, which is what this
    // message is for.
    if (!stopped_) showPointMessage(kMessageTesk8Scope);
    return false;
  }
  const platform::fs::Result saved = platform::fs::atomicSave(path, *bytes, platform::fs::userDocument(platform::fs::readsNothing()));
  if (!saved) {
    error_ = "cannot save " + std::string(path) + ": " + saved.error;
    showPointMessage(kMessageTeskNotSaved, saved.error);
    return false;
  }
  return true;
}

}  // namespace mirel
