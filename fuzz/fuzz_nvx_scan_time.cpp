// Date and time text as the class library reads it back (CNvxTime::ScanTime; the first line
// is the format, the rest the text): any bytes scan without a crash or undefined behaviour,
// the answer is the value's MJD and the fraction of a second stays finite; a value scanned
// from one of the library's own texts formats to that text again (years 1971-2070, which
// the two-digit formats can hold).

#include "Nvx/Dll/NvxTime.h"
#include "fuzz/FuzzWorkspace.h"

#include <cmath>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  CString format = input.substr(0, newline);
  CString text = newline == std::string::npos ? CString() : input.substr(newline + 1);
  CNvxTime value(int64_t{0});
  const double mjd = value.ScanTime(text, format);
  fuzz::require(mjd == value.Mjd() || (std::isnan(mjd) && std::isnan(value.Mjd())), "ScanTime answers Mjd()");
  fuzz::require(std::isfinite(value.GetFracSecond()), "the fraction stays finite");

  const unsigned int index = size % CNvxTime::eTimeFormatCount;
  const CString shown = value.Format(static_cast<CNvxTime::eTimeFormat>(index), 0);
  std::tm fields{};
  if (!shown.empty() && value.GetLocalTm(fields) && fields.tm_year >= 71 && fields.tm_year <= 170) {
    CString again = shown, againFormat = CNvxTime::TimeFormatText(index);
    CNvxTime back(int64_t{0});
    back.ScanTime(again, againFormat);
    fuzz::require(back.Format(static_cast<CNvxTime::eTimeFormat>(index), 0) == shown,
                  "a library text scans back to the same text");
  }
  return 0;
}
