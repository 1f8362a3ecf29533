/*
 * Converts the editor's settings between stored text and the structures the dialogs use. Unit and
 * decimals share one string, split at the slash on reading and joined on writing; each column flag
 * has its own key. Missing or unreadable values turn into defaults here, so callers get no error.
 */
#include "coordinate-editor/program/ProgramSettings.h"

#include "coordinate-editor/points/LastUsedData.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/registry/AppProfile.h"
#include "platform/text/Numbers.h"

#include <string>
#include <vector>

namespace mirel {
namespace {

constexpr const char* kUnitsSection = "Units";
constexpr const char* kUnitsKey = "Linear";
constexpr const char* kColumnsSection = "UsedColumns";
// Passed to getInt as the default, so a missing key can be told from a stored 0 or 1. The 5 in the
// column test below is a column number and only happens to be equal.
constexpr int kMissingColumn = 5;

// The number at the start of part; fallback when it has no digits.
int leadingNumber(const std::string& part, int fallback) {
  std::size_t consumed = 0;
  const long value = platform::text::crtStrtol(part, &consumed);
  return consumed == 0 ? fallback : static_cast<int>(value);
}

std::string columnKey(int column) { return "Column" + std::to_string(column) + "Used"; }

}  // namespace

UnitSettings ReadUnitSettings() {
  const std::string value = platform::registry::getProfileString(kUnitsSection, kUnitsKey, "1/3");
  const std::size_t slash = value.find('/');
  UnitSettings settings;
  // Without a slash substr takes the whole text, so "2" gives unit 2 and 3 decimals, while "/4"
  // gives kUnitMetre and 4.
  settings.unit = static_cast<std::uint8_t>(leadingNumber(value.substr(0, slash), kUnitMetre));
  settings.decimals =
      static_cast<std::uint8_t>(slash == std::string::npos ? 3 : leadingNumber(value.substr(slash + 1), 3));
  return settings;
}

void WriteUnitSettings(const UnitSettings& settings) {
  platform::registry::writeProfileString(kUnitsSection, kUnitsKey,
                                         std::to_string(settings.unit) + "/" + std::to_string(settings.decimals));
}

void ReadColumnFlags(ColumnFlags& flags) {
  for (int column = 1; column <= kGridColumns; ++column) {
    const int value = platform::profile::getInt(kMirelProfile, kColumnsSection, columnKey(column), kMissingColumn);
    if (value == 1 || (column <= 5 && value == kMissingColumn)) flags[column - 1] = true;
  }
}

void WriteColumnFlags(const ColumnFlags& flags) {
  std::vector<platform::profile::KeyValue> entries;
  // Off is written as an explicit "0": were the key left out, columns 1 to 5 would come back
  // switched on.
  for (int column = 1; column <= kGridColumns; ++column)
    entries.push_back({kColumnsSection, columnKey(column), flags[column - 1] ? "1" : "0"});
  platform::profile::writeStrings(kMirelProfile, entries);
}

}  // namespace mirel
