// CMirelPointFile::ImportUserAscii: the points of a user-defined ASCII file, read through
// the user-ASCII library with a stored template or one the wizard makes.
#include "coordinate-editor/points/MirelPointFile.h"

#include "coordinate-editor/points/LastUsedData.h"
#include "coordinate-editor/points/PointMessages.h"
#include "coordinate-editor/points/PointRow.h"
#include "maker/txq002/UserAsciiFile.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace mirel {
namespace {

// Lengths of the "%.5f" text with sign and point counted: 16 characters hold ten integer digits
// and all five decimals, 12 hold six.
constexpr std::size_t kPositionTextLimit = 16;
constexpr std::size_t kHeightTextLimit = 12;

void rememberTemplate(const std::string& name) {
  platform::profile::writeString(kMirelProfile, kSectionLastUsedData, kKeyLastUsedTemplate, name);
}

// The value as its "%.5f" text cut to limit characters gives it. A cut that drops decimals
// only keeps the value; one that would drop integer digits gives none: the coordinate is
// wrong, not a smaller number.
std::optional<double> cutToText(double value, std::size_t limit) {
  const std::string text = platform::text::crtFormat("%.5f", value);
  // A text that fits gives back value itself, not its rounding to five decimals.
  if (text.size() <= limit) return value;
  const std::size_t point = text.find('.');
  // With limit 12, 1234567.12345 has its point at 7 and is cut to 1234567.1234; a 13-digit integer
  // part puts the point at 13 and gives none. A point exactly at the limit is fine, as the cut
  // then keeps the whole integer part.
  if (point == std::string::npos || point > limit) return std::nullopt;
  return platform::text::parseDouble(text.substr(0, limit));
}

std::uint8_t stateOfMask(std::uint16_t mask) {
  switch (mask) {
    case 15: return kStatePositionHeight;
    case 7: return kStatePosition;
    case 9: return kStateHeight;
    default: return kStateYOnly;  // removed after reading
  }
}

PointRecord recordOfRow(const UserAsciiFile::_ROW& row) {
  // The caller has already skipped rows whose point is null.
  const UserAsciiFile::_POINTDATA& data = *row.point;
  const CPointRow pointRow(rowRecordFromTemplatePoint(
      std::string_view(data.pointNumber, ::strnlen(data.pointNumber, sizeof data.pointNumber)), data.x, data.y, data.h,
      data.type));
  const PointRowRecord& rowRecord = *pointRow.recordAddress();
  PointRecord record{};
  setFieldText(record.pointNumber,
               std::string_view(rowRecord.pointNumber, ::strnlen(rowRecord.pointNumber, kTextFieldSize)));
  if (row.code != nullptr) setFieldText(record.code, row.code);
  const std::optional<double> x = cutToText(rowRecord.x, kPositionTextLimit);
  const std::optional<double> y = cutToText(rowRecord.y, kPositionTextLimit);
  const std::optional<double> h = cutToText(rowRecord.h, kHeightTextLimit);
  record.state = stateOfMask(data.mask);
  // One value that fails the cut discards the whole point, whichever coordinates the mask names;
  // the state set here is what gets the record removed later.
  if (!x || !y || !h) {
    record.state = kStateYOnly;
    return record;
  }
  record.x = *x;
  record.y = *y;
  record.h = *h;
  return record;
}

}  // namespace

// Returns 1 once the file has been read, even if no point was kept, and 0 otherwise. The paths
// that return 0 leave m_points and m_unitSettings alone, though m_userTemplate may already have
// changed.
int CMirelPointFile::ImportUserAscii(const std::string& path, UserAsciiPort& port) {
  const std::unique_ptr<UserAsciiFile::IUserAsciiFile> library = UserAsciiFile::GetIUserAsciiFile();
  if (!library) return 0;
  const std::string templateName = port.openTemplate();
  int outcome = kWizardCancelled;
  if (templateName.empty()) {
    // m_userTemplate is a member and may still hold an earlier import's template, so it is reset
    // before the wizard gets it.
    UserAsciiFile::IUserAsciiFile::InitializeTemplate(&m_userTemplate);
    outcome = port.runUserAsciiWizard(path, m_userTemplate);
  } else {
    // Remembered before the look-up, which may fail.
    rememberTemplate(templateName);
    // A failed look-up leaves outcome at kWizardCancelled and takes the same exit as a cancelled
    // wizard.
    if (port.fetchStoredTemplate(templateName, m_userTemplate)) outcome = kWizardFinished;
  }
  if (outcome != kWizardFinished) return 0;
  const std::string storedName(m_userTemplate.name, ::strnlen(m_userTemplate.name, sizeof m_userTemplate.name));
  // The name inside the record replaces the one remembered above; a template without a name leaves
  // that entry as it is.
  if (!storedName.empty()) rememberTemplate(storedName);

  library->SetTemplate(&m_userTemplate);
  if (library->ReadFile(path.c_str()) != UserAsciiFile::kReadOk) return 0;

  const WaitScope wait(host());
  library->BeginRows();
  // Takes the coordinates to metres: 100 international feet are stored as 30.48. The text limits
  // in recordOfRow were applied before this, to the numbers as they stand in the template's unit.
  const double factor = UnitFactor(m_userTemplate.unit);
  const int rows = library->GetRowCount(0);
  for (int i = 0; i < rows; ++i) {
    const UserAsciiFile::_ROW* row = library->GetRow(i);
    if (row == nullptr || row->point == nullptr) continue;
    PointRecord record = recordOfRow(*row);
    record.y *= factor;
    record.x *= factor;
    record.h *= factor;
    m_points.push_back(record);
  }
  library->EndRows();

  // Covers all of m_points, including points held before this import, and the message appears once
  // however many were removed.
  const auto wrong = std::remove_if(m_points.begin(), m_points.end(),
                                    [](const PointRecord& point) { return !isCompleteState(point.state); });
  if (wrong != m_points.end()) {
    m_points.erase(wrong, m_points.end());
    showPointMessage(kMessageWrongCoordinatesRemoved);
  }
  // A code outside the three units becomes metres, which matches the factor of 1.0 that UnitFactor
  // gave its coordinates.
  const bool knownUnit = m_userTemplate.unit >= kUnitMetre && m_userTemplate.unit <= kUnitInternationalFoot;
  m_unitSettings = UnitSettings{3, static_cast<std::uint8_t>(knownUnit ? m_userTemplate.unit : kUnitMetre)};
  return 1;
}

}  // namespace mirel
