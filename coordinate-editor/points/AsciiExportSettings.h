#pragma once
// The choices of the ASCII export, kept in "Mirel.INI" section "AsciiLastExportedColumns":
// the export sheet reads them when its pages are made and writes them on OK; the export
// reads them after the sheet.

#include "coordinate-editor/points/PointRecord.h"

#include <array>
#include <string>

namespace mirel {

inline constexpr const char* kSectionAsciiExport = "AsciiLastExportedColumns";
inline constexpr std::size_t kAsciiExportTextLimit = 80;

struct AsciiExportSettings {
  bool heading = true;     // "HeadingExp": the heading row
  std::string headText;    // "ExpHeading": first line
  std::string endText;     // "ExpFooter": last line
  bool xy = true;          // "Column23Exp"
  bool h = true;           // "Column4Exp"
  bool code = true;        // "Column5Exp"
  std::array<bool, kAttributeCount> attributes{};  // "Column6Exp" to "Column13Exp"
  friend bool operator==(const AsciiExportSettings&, const AsciiExportSettings&) = default;
};

// The general page's keys and the column page's keys, as each page reads them.
void ReadAsciiExportGeneral(AsciiExportSettings& settings);
void ReadAsciiExportColumns(AsciiExportSettings& settings);
AsciiExportSettings ReadAsciiExportSettings();

// Flags as "%d" of 0 or 1, texts as they stand; false when the file could not be written.
bool WriteAsciiExportGeneral(const AsciiExportSettings& settings);
bool WriteAsciiExportColumns(const AsciiExportSettings& settings);

}  // namespace mirel
