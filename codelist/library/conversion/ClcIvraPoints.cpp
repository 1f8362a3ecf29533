// ClcCheckIvraFile: the points of an interchange file as 16-character Tesk records.

#include "codelist/library/conversion/ClcConverter.h"

#include "codelist/library/conversion/ClcFailure.h"
#include "codelist/library/conversion/ClcIvraAnalysis.h"
#include "codelist/library/conversion/ClcSupport.h"
#include "maker/ivra015/Ivra015.h"
#include "platform/fs/AtomicSave.h"
#include "platform/text/CrtFormat.h"

#include <cstdarg>
#include <cstdint>
#include <string>

namespace clc {
namespace {

using detail::recordText;
using detail::recordValue;

// What the callback carries from record to record. The unit and factor stand for metres until a
// units record changes them. A cut value only sets result and writing goes on, while a filled
// failure ends the pass.
struct PointOutput {
  platform::fs::AtomicFile* file = nullptr;
  char unit = '0';
  double factor = 1.0;
  int result = ClcOk;
  std::string failure;  // why writing or the units stopped the output
};

PointOutput* output = nullptr;

// crtFormat without the compiler's printf check, which does not know the run-time's rule
// that "%016s" pads with zeros.
std::string formatUnchecked(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = platform::text::crtVFormat(format, args);
  va_end(args);
  return text;
}

std::string coordinateWord(int index, char unit, double value, int& result) {
  // The value is written in thousandths as a sign and 16 digits: 12.345 becomes
  // "+0000000000012345", and with index 81 in metres the word is "81...0+0000000000012345 ". A
  // number too long for that is replaced by 17 blanks, so the words after it keep their columns.
  std::string text = platform::text::crtFormat("%+017.0lf", value * 1000.0);
  if (text.size() > 17) {
    result = ClcValuesCut;
    text.clear();
  }
  return platform::text::crtFormat("%d...%c%17s ", index, unit, text.c_str());
}

short writePoint(short type, void* data) {
  if (!output || !data) return IVR_STOP;
  const auto* record = static_cast<const unsigned char*>(data);
  // The factor is applied as each point is written, so it reaches only the points that follow the
  // units record.
  if (type == 6) {
    const std::int32_t unit = recordValue<std::int32_t>(record, 12);
    if (unit != 10 && unit != 12) {
      output->result = ClcBadUnits;
      output->failure = "the units of the file (code " + std::to_string(unit) + ") are neither metres nor feet";
      return IVR_STOP;
    }
    output->unit = unit == 10 ? '0' : '1';
    // 3.937 / 1.2 is about 3.28083 feet to the metre: a stored 100 is multiplied to 328.083 and
    // written as 328083 thousandths.
    output->factor = unit == 10 ? 1.0 : 3.937 / 1.2;
    return IVR_OK;
  }
  if (type != 34) return IVR_OK;
  // Skipped: points marked so, and points without a position (never written as 0, 0).
  if ((recordValue<std::uint16_t>(record, 192) & 0x01) || (record[194] & 0x01)) return IVR_OK;
  // The zeros fill the point's name up to 16 characters: "P1" is written as
  // "11....+00000000000000P1 ".
  std::string line = "*" + formatUnchecked("11....+%016s ", recordText(record, 4, 17).c_str());
  // A point without a height gets no height word rather than a height of 0.
  const int words = (record[194] & 0x02) ? 2 : 3;
  const std::size_t offsets[3] = {28, 36, 44};
  for (int i = 0; i < words; ++i)
    line += coordinateWord(81 + i, output->unit, recordValue<double>(record, offsets[i]) * output->factor,
                           output->result);
  if (const platform::fs::Result written = output->file->write(line + "\r\n"); !written) {
    output->failure = written.error;
    return IVR_STOP;
  }
  return IVR_OK;
}

}  // namespace

int ClcCheckIvraFile(const char* ivrPath, const char* teskPath, const char* errorFile, int flags) {
  if (!ivrPath || !teskPath) return ClcMissingArgument;
  if (!(flags & ClcPoints)) return ClcWrongData;
  if (!detail::eachPathNamesOneFile({ivrPath, teskPath})) return ClcFailed;
  const detail::AnalysisErrorFile errors(errorFile, ivrPath);
  if (const int checked = detail::checkIvraFile(ivrPath, errors); checked != ClcOk) return checked;
  platform::fs::AtomicFile file(detail::nativePath(teskPath), platform::fs::intoFolder({detail::nativePath(ivrPath)}));
  if (!file.isOpen()) return detail::failWith(ClcFailed, file.error());
  PointOutput points;
  points.file = &file;
  output = &points;
  const short status = IVR_Analyse(ivrPath, errors.path(), writePoint, IVR_MODE_READ, nullptr, nullptr);
  output = nullptr;
  // Bad units fill failure too, so they are tested first to keep their own result number. Both
  // tests come before the status, which would only say that the callback had stopped the analysis.
  if (points.result == ClcBadUnits) return detail::failWith(ClcBadUnits, detail::cannot("read", ivrPath, points.failure));
  if (!points.failure.empty()) return detail::failWith(ClcFailed, points.failure);
  if (status != IVR_OK) return detail::failWith(ClcFailed, errors.failure(status));
  // Reached only after the whole file was read without failure. Cut values do not prevent the
  // commit; the caller gets the file together with ClcValuesCut.
  const platform::fs::Result committed = file.commit();
  return committed ? points.result : detail::failWith(ClcCloseFailed, committed.error);
}

}  // namespace clc
