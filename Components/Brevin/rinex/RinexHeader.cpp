/*
 * Keeps the texts, observation span and position that go into a RINEX header. Texts are cut and
 * cleaned once, when they are put, so the getters hand back what is stored. Times and position
 * start out with marker values, and their getters answer E_FAIL until real values have been put.
 */
#include "Components/Brevin/rinex/RinexHeader.h"

#include "Components/Basics/Util.h"
#include "platform/text/Gbk.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// NaN marks a missing coordinate because every ordinary number, 0 included, could be a real one.
// It must be tested with isnan, as NaN never equals itself.
constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();
// Must stay above the longest field, 60 bytes, so that zero bytes remain behind the copied text
// and end it.
constexpr long kCleanBufferSize = 64;

// The cut comes before the copy and is what keeps memcpy inside the buffer, so maxBytes has to be
// below kCleanBufferSize.
CString headerText(const CString& text, std::size_t maxBytes) {
  char buffer[kCleanBufferSize] = {};
  const std::string cut = platform::text::gbkLeft(text, maxBytes);
  std::memcpy(buffer, cut.data(), cut.size());
  CUtil::CleanUnprintableString(buffer, kCleanBufferSize);
  return buffer;
}

HRESULT getTime(std::uint32_t storedWeek, std::uint32_t storedMilliseconds, std::uint32_t* week,
                std::uint32_t* milliseconds) {
  if (!week || !milliseconds) return E_POINTER;
  // The week alone decides whether a time is set. On failure the outputs keep the caller's values,
  // which writeObservationTime in the header writer relies on.
  if (storedWeek == CRinexHeader::kUnsetTime) return E_FAIL;
  *week = storedWeek;
  *milliseconds = storedMilliseconds;
  return S_OK;
}

}  // namespace

CRinexHeader::CRinexHeader() : x_(kUnset), y_(kUnset), z_(kUnset), height_(kUnset) {}

HRESULT CRinexHeader::get_MarkerName(CString& name) { name = markerName_; return S_OK; }
HRESULT CRinexHeader::get_MarkerNumber(CString& number) { number = markerNumber_; return S_OK; }
HRESULT CRinexHeader::get_Observer(CString& observer) { observer = observer_; return S_OK; }
HRESULT CRinexHeader::get_Agency(CString& agency) { agency = agency_; return S_OK; }
HRESULT CRinexHeader::get_ProgramVersion(CString& version) { version = programVersion_; return S_OK; }
HRESULT CRinexHeader::get_RunBy(CString& runBy) { runBy = runBy_; return S_OK; }

HRESULT CRinexHeader::get_FirstObserv(std::uint32_t* week, std::uint32_t* milliseconds) {
  return getTime(firstWeek_, firstMilliseconds_, week, milliseconds);
}

HRESULT CRinexHeader::get_LastObserv(std::uint32_t* week, std::uint32_t* milliseconds) {
  return getTime(lastWeek_, lastMilliseconds_, week, milliseconds);
}

HRESULT CRinexHeader::get_Position(double* x, double* y, double* z, double* height) {
  if (!x || !y || !z) return E_POINTER;
  // One missing coordinate makes the whole position unset. The height is not tested, so a caller
  // that asks for it must expect NaN.
  if (std::isnan(x_) || std::isnan(y_) || std::isnan(z_)) return E_FAIL;
  *x = x_;
  *y = y_;
  *z = z_;
  if (height) *height = height_;
  return S_OK;
}

// The limits are the column widths the header writer gives these texts, such as 20 for the
// observer and 40 for the agency beside it.
HRESULT CRinexHeader::put_MarkerName(const CString& name) { markerName_ = headerText(name, 60); return S_OK; }
HRESULT CRinexHeader::put_MarkerNumber(const CString& number) { markerNumber_ = headerText(number, 20); return S_OK; }
HRESULT CRinexHeader::put_Observer(const CString& observer) { observer_ = headerText(observer, 20); return S_OK; }
HRESULT CRinexHeader::put_Agency(const CString& agency) { agency_ = headerText(agency, 40); return S_OK; }
HRESULT CRinexHeader::put_ProgramVersion(const CString& version) { programVersion_ = headerText(version, 20); return S_OK; }
HRESULT CRinexHeader::put_RunBy(const CString& runBy) { runBy_ = headerText(runBy, 20); return S_OK; }

// Putting kUnsetTime as the week makes the time unset again.
HRESULT CRinexHeader::put_FirstObserv(std::uint32_t week, std::uint32_t milliseconds) {
  firstWeek_ = week;
  firstMilliseconds_ = milliseconds;
  return S_OK;
}

HRESULT CRinexHeader::put_LastObserv(std::uint32_t week, std::uint32_t milliseconds) {
  lastWeek_ = week;
  lastMilliseconds_ = milliseconds;
  return S_OK;
}

// Values are taken as they are; a NaN in x, y or z makes the position unset again.
HRESULT CRinexHeader::put_Position(double x, double y, double z, double height) {
  x_ = x;
  y_ = y;
  z_ = z;
  height_ = height;
  return S_OK;
}
