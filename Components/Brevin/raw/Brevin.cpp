/*
 * Holds the settings shared by the converters and decides whether an epoch lies in the requested
 * time window; several of the other slots just answer E_NOTIMPL here. The window is half open: the
 * start belongs to it, the end does not. Epochs are compared as single keys built from week and
 * milliseconds.
 */
#include "Components/Brevin/raw/Brevin.h"

HRESULT CBrevin::AddSourceFile(const CString& path) { return sources_.Add(path) ? S_OK : E_INVALIDARG; }

HRESULT CBrevin::put_ProgramVersion(const CString&) { return E_NOTIMPL; }

HRESULT CBrevin::put_StartTime(std::uint32_t week, std::uint32_t ms) {
  startWeek_ = week;
  startMs_ = ms;
  return S_OK;
}

HRESULT CBrevin::put_EndTime(std::uint32_t week, std::uint32_t ms) {
  endWeek_ = week;
  endMs_ = ms;
  return S_OK;
}

HRESULT CBrevin::put_Decimation(std::uint32_t) { return E_NOTIMPL; }

HRESULT CBrevin::put_AppendMode(const CString&, const CString&, int) { return E_NOTIMPL; }

HRESULT CBrevin::put_PersistDecimator(int) { return E_NOTIMPL; }

HRESULT CBrevin::get_Error(CString* text) {
  if (!text) return E_POINTER;
  *text = error_;
  return S_OK;
}

HRESULT CBrevin::get_Warning(CString* text) {
  if (!text) return E_POINTER;
  *text = warning_;
  return S_OK;
}

HRESULT CBrevin::get_Statistic(double*) { return E_NOTIMPL; }

HRESULT CBrevin::ConnectProgress(IProgressSink*) { return E_NOTIMPL; }

HRESULT CBrevin::DeleteDecimatorPersistance() { return E_NOTIMPL; }

bool CBrevin::IsInsideTimeWindow(std::uint32_t week, std::uint32_t ms) const {
  if (week == 0) return false;
  const std::uint64_t epoch = CSourceFileMap::MakeKey(week, ms);
  if (HasStartTime() && epoch < CSourceFileMap::MakeKey(startWeek_, startMs_)) return false;
  return !IsAtOrAfterEnd(week, ms);
}

// An end week of 0 means no end, whatever endMs_ holds. The start differs: HasStartTime accepts a
// nonzero startMs_ alone.
bool CBrevin::IsAtOrAfterEnd(std::uint32_t week, std::uint32_t ms) const {
  return endWeek_ != 0 && CSourceFileMap::MakeKey(week, ms) >= CSourceFileMap::MakeKey(endWeek_, endMs_);
}
