#pragma once
// The text an export with this format would write, with the templates' sample values:
// file header, then per output definition its strings under their application or block
// headers (three sample records each), the default string taking the applications no
// string named, then the file footer. GBK bytes.

#include <string>

namespace format {
class CDocFormat;
class CFormatTemplate;
}  // namespace format

namespace dralo {

inline constexpr int kSampleRecords = 3;

std::string BuildExportPreview(format::CDocFormat& format, format::CFormatTemplate& formatTemplate);

}  // namespace dralo
