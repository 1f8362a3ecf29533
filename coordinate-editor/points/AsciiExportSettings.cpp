/*
 * Moves the export's choices between an AsciiExportSettings and one profile section. The general
 * keys and the column keys have separate readers and writers, so a page can handle its own without
 * touching the other's; ReadAsciiExportSettings joins both readers. Flags are stored as "1" or
 * "0", and what an absent flag means depends on the key.
 */
#include "coordinate-editor/points/AsciiExportSettings.h"

#include "coordinate-editor/points/LastUsedData.h"
#include "platform/profile/PrivateProfile.h"

namespace mirel {
namespace {

// Default for an absent column key: outside the 0 and 1 that flag() writes, so "not stored yet"
// can be told from "switched off".
constexpr int kMissing = 5;
constexpr std::size_t kTextBuffer = 128;

// Counts attributes from 1: 1 gives "Column6Exp" and 8 gives "Column13Exp".
std::string attributeKey(int attribute) { return "Column" + std::to_string(attribute + 5) + "Exp"; }

int readKey(const std::string& key) {
  return platform::profile::getInt(kMirelProfile, kSectionAsciiExport, key, kMissing);
}

platform::profile::KeyValue entry(const std::string& key, const std::string& value) {
  return {kSectionAsciiExport, key, value};
}
platform::profile::KeyValue flag(const std::string& key, bool on) { return entry(key, on ? "1" : "0"); }

}  // namespace

void ReadAsciiExportGeneral(AsciiExportSettings& settings) {
  settings.heading = platform::profile::getInt(kMirelProfile, kSectionAsciiExport, "HeadingExp", 1) == 1;
  settings.headText = platform::profile::getString(kMirelProfile, kSectionAsciiExport, "ExpHeading", "", kTextBuffer);
  settings.endText = platform::profile::getString(kMirelProfile, kSectionAsciiExport, "ExpFooter", "", kTextBuffer);
}

void ReadAsciiExportColumns(AsciiExportSettings& settings) {
  // An absent key reads as 5 and counts as on; a stored 0 is off.
  const auto onByDefault = [](int value) { return value == 1 || value == kMissing; };
  settings.xy = onByDefault(readKey("Column23Exp"));
  settings.h = onByDefault(readKey("Column4Exp"));
  settings.code = onByDefault(readKey("Column5Exp"));
  // Attributes are off until stored as 1: an absent key gives 5, which is not 1.
  for (int i = 0; i < kAttributeCount; ++i) settings.attributes[static_cast<std::size_t>(i)] = readKey(attributeKey(i + 1)) == 1;
}

AsciiExportSettings ReadAsciiExportSettings() {
  AsciiExportSettings settings;
  ReadAsciiExportGeneral(settings);
  ReadAsciiExportColumns(settings);
  return settings;
}

bool WriteAsciiExportGeneral(const AsciiExportSettings& settings) {
  return static_cast<bool>(platform::profile::writeStrings(
      kMirelProfile, {flag("HeadingExp", settings.heading), entry("ExpHeading", settings.headText),
                      entry("ExpFooter", settings.endText)}));
}

bool WriteAsciiExportColumns(const AsciiExportSettings& settings) {
  std::vector<platform::profile::KeyValue> entries = {flag("Column23Exp", settings.xy), flag("Column4Exp", settings.h),
                                                      flag("Column5Exp", settings.code)};
  // i + 1 must match the reader's numbering, or a choice would come back under another attribute.
  for (int i = 0; i < kAttributeCount; ++i)
    entries.push_back(flag(attributeKey(i + 1), settings.attributes[static_cast<std::size_t>(i)]));
  return static_cast<bool>(platform::profile::writeStrings(kMirelProfile, entries));
}

}  // namespace mirel
