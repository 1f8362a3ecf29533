#pragma once
// The base of the raw-data converters: source files ordered by start time, the time window,
// the error and warning texts, and the converter slots every converter shares.

#include "Components/Brevin/raw/ConverterInterfaces.h"
#include "Components/Brevin/raw/SourceFileMap.h"

#include <cstdint>

class CBrevin : public IConverter {
 public:
  CBrevin() = default;
  CBrevin(const CBrevin&) = default;
  CBrevin& operator=(const CBrevin&) = default;
  ~CBrevin() override = default;

  HRESULT AddSourceFile(const CString& path) override;
  HRESULT put_ProgramVersion(const CString& text) override;
  HRESULT put_StartTime(std::uint32_t week, std::uint32_t ms) override;
  HRESULT put_EndTime(std::uint32_t week, std::uint32_t ms) override;
  HRESULT put_Decimation(std::uint32_t ms) override;
  HRESULT put_AppendMode(const CString& stateFolder, const CString& stateName, int final) override;
  HRESULT put_PersistDecimator(int persist) override;
  HRESULT get_Error(CString* text) override;
  HRESULT get_Warning(CString* text) override;
  HRESULT get_Statistic(double* value) override;
  HRESULT ConnectProgress(IProgressSink* sink) override;
  HRESULT DeleteDecimatorPersistance() override;

  // An epoch is inside the window when its week is not 0, it is not before a set start and
  // it is before the end (when the end week is not 0).
  bool IsInsideTimeWindow(std::uint32_t week, std::uint32_t ms) const;
  bool IsAtOrAfterEnd(std::uint32_t week, std::uint32_t ms) const;
  bool HasStartTime() const { return startWeek_ != 0 || startMs_ != 0; }

 protected:
  std::uint32_t startWeek_ = 0;
  std::uint32_t startMs_ = 0;
  std::uint32_t endWeek_ = 0;
  std::uint32_t endMs_ = 0;
  CString error_;
  CString warning_;
  CSourceFileMap sources_;
};
