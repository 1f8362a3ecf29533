// The OLE date forms of CNvxDateTimeCtrl: an OLE date holds local calendar fields, so it
// goes to and from the control's value through those fields (whole seconds).

#include "Nvx/Dll/NvxOleDateTime.h"
#include "Nvx/Dll/pickers/NvxDateTimeCtrl.h"

#include <ctime>

namespace {

// The point in time of a valid OLE date's local fields; false for a null or invalid date.
bool TimeOfOleDate(const COleDateTime& value, CNvxTime& time) {
  SYSTEMTIME fields{};
  if (value.GetStatus() != COleDateTime::valid || !value.GetAsSystemTime(fields)) return false;
  time = CNvxTime(fields.wYear, fields.wMonth, fields.wDay, fields.wHour, fields.wMinute, fields.wSecond);
  return true;
}

COleDateTime OleDateOf(const CNvxTime& value) {
  std::tm f{};
  COleDateTime date;
  if (!value.GetLocalTm(f)) {
    date.SetStatus(COleDateTime::invalid);
    return date;
  }
  date.SetDateTime(f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec);
  return date;
}

}  // namespace

int CNvxDateTimeCtrl::SetOleDateTime(const COleDateTime* value) {
  if (!value || value->GetStatus() == COleDateTime::null) return SetNvxTime(nullptr);
  CNvxTime time(int64_t{0});
  if (!TimeOfOleDate(*value, time)) return FALSE;
  COleDateTime min;
  COleDateTime max;
  CNvxTimeHelper::GetPhysicalRange(m_eRangeType, min, max);
  if (*value < min || *value > max) return FALSE;
  return SetNvxTime(&time);
}

int CNvxDateTimeCtrl::GetOleDateTime(COleDateTime& value) {
  if (m_bEmpty) return FALSE;
  const COleDateTime date = OleDateOf(m_value);
  if (date.GetStatus() != COleDateTime::valid) return FALSE;
  value = date;
  return TRUE;
}

int CNvxDateTimeCtrl::SetRange(const COleDateTime* min, const COleDateTime* max) {
  CNvxTime low(int64_t{0});
  CNvxTime high(int64_t{0});
  const bool hasLow = min && TimeOfOleDate(*min, low);
  const bool hasHigh = max && TimeOfOleDate(*max, high);
  return SetRange(hasLow ? &low : nullptr, hasHigh ? &high : nullptr);
}

void CNvxDateTimeCtrl::GetRange(COleDateTime& min, COleDateTime& max) const {
  CNvxTimeHelper::GetPhysicalRange(CNvxTimeHelper::eOleDateTime, min, max);
  if (m_pMin) min = OleDateOf(*m_pMin);
  if (m_pMax) max = OleDateOf(*m_pMax);
}
