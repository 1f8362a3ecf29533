// CMirelPointFile::ExportAscii: the chosen columns of every numbered point as a
// tab-separated text file with CR LF line ends, saved by replacing the old file whole.
#include "coordinate-editor/points/MirelPointFile.h"

#include "coordinate-editor/points/AsciiExportSettings.h"
#include "coordinate-editor/points/PointMessages.h"
#include "platform/fs/AtomicSave.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/TextLines.h"

namespace mirel {
namespace {

// Builds one row. A tab follows each field, the last one included, so the fields "7" and "" give
// 7, tab, tab, CR LF.
class LineBuilder {
 public:
  void field(std::string_view text) {
    line_ += text;
    line_ += '\t';
  }
  void endLine(std::string& out) {
    platform::text::appendCrLfLine(out, line_);
    line_.clear();
  }

 private:
  std::string line_;
};

// Tests the same settings in the same order as the row loop in ExportAscii. A column added to one
// must be added to the other at the same place, or headings stand over the wrong values.
void appendHeading(const AsciiExportSettings& settings, std::string& out) {
  LineBuilder line;
  line.field(pointMessageText(kHeadingPointNumber));
  if (settings.xy) {
    line.field(pointMessageText(kHeadingX));
    line.field(pointMessageText(kHeadingY));
  }
  if (settings.h) line.field(pointMessageText(kHeadingH));
  if (settings.code) line.field(pointMessageText(kHeadingCode));
  // The heading ids of the attributes must be consecutive in PointMessage, since i is added to the
  // first one.
  for (int i = 0; i < kAttributeCount; ++i)
    if (settings.attributes[static_cast<std::size_t>(i)])
      line.field(pointMessageText(static_cast<PointMessage>(kHeadingAttribute1 + i)));
  line.endLine(out);
}

}  // namespace

int CMirelPointFile::ExportAscii(const std::string& path, UserAsciiPort& port) {
  // The sheet runs first because it stores the choices that are read back from the profile below.
  if (!port.runAsciiExportSheet()) return 0;
  const AsciiExportSettings settings = ReadAsciiExportSettings();
  // With 3 decimals the format is "%.3lf"; number() converts to the output unit first, so rounding
  // happens in the unit written.
  const std::string format = "%." + std::to_string(m_unitSettings.decimals) + "lf";
  const auto number = [&](double value) {
    return platform::text::crtFormat(format.c_str(), ToOutputUnit(value, m_nFileUnit, m_unitSettings));
  };

  std::string out;
  if (!settings.headText.empty()) platform::text::appendCrLfLine(out, settings.headText);
  if (settings.heading) appendHeading(settings, out);
  for (const PointRecord& point : m_points) {
    if (fieldEmpty(point.pointNumber)) continue;
    LineBuilder line;
    line.field(fieldText(point.pointNumber));
    if (settings.xy) {
      const bool position = hasPosition(point.state);
      // A missing coordinate leaves its field empty instead of writing 0, and the tab still keeps
      // later columns in place.
      line.field(position ? number(point.x) : std::string());
      line.field(position ? number(point.y) : std::string());
    }
    if (settings.h) line.field(hasHeight(point.state) ? number(point.h) : std::string());
    if (settings.code) line.field(fieldText(point.code));
    for (int i = 0; i < kAttributeCount; ++i)
      if (settings.attributes[static_cast<std::size_t>(i)]) line.field(fieldText(point.attributes[i]));
    line.endLine(out);
  }
  if (!settings.endText.empty()) platform::text::appendCrLfLine(out, settings.endText);

  // The text is complete before the disk is touched, and a failed save is reported with its cause.
  if (const platform::fs::Result saved = platform::fs::atomicSave(path, out, platform::fs::userDocument(platform::fs::readsNothing())); !saved) {
    showPointMessage(kMessageFileCannotBeCreated, saved.error);
    return 0;
  }
  return 1;
}

}  // namespace mirel
