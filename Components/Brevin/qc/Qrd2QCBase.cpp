// The quality-control driver's settings slots and the steps of its engine periods: tracks,
// the time window, opening and closing engine periods, the antenna height.
#include "Components/Brevin/qc/Qrd2QCBase.h"

#include "Components/Basics/CustomResource.h"
#include "Components/Basics/FileHelper.h"
#include "Components/Basics/GPSTime.h"
#include "Components/Basics/GeoCalc.h"
#include "Components/Basics/ProductsFileName.h"
#include "Components/Brevin/qc/QCReportTemplates.h"
#include "Components/Brevin/qc/QCReportText.h"
#include "Components/Brevin/qc/QCTimes.h"
#include "Components/Brevin/raw/RinexConversionRules.h"
#include "Components/Brevin/rinex/LibraryMessages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Numbers of texts that rinex::libraryMessage looks up. The first and third end up in errors,
// while kNoAlmanac only sets a warning and does not fail the conversion.
constexpr unsigned kInvalidParameter = 1015;
constexpr unsigned kNoAlmanac = 1019;
constexpr unsigned kWriteFailed = 1013;

// An empty text returns S_FALSE and leaves the stored value as it was, so a setting cannot be
// cleared through here.
HRESULT storeText(CString& into, const CString& text) {
  if (text.empty()) return S_FALSE;
  into = text;
  return S_OK;
}

}  // namespace

// No reader exists yet: the derived converter supplies one through BindReader. Convert returns
// E_UNEXPECTED while the engine, reader or scanner is null.
CQrd2QCBase::CQrd2QCBase() : engine_(StrivoQC_GetIStrivoQC()) {}

CQrd2QCBase& CQrd2QCBase::operator=(const CQrd2QCBase& other) {
  if (this == &other) return *this;
  CBrevin::operator=(other);
  CQrdConverter::operator=(other);
  reader_ = other.reader_;
  scanner_ = other.scanner_;
  // The track pointer belongs to the other converter's reading, so it is not carried over.
  currentTrack_ = nullptr;
  restoredTrack_ = other.restoredTrack_;
  progressSink_ = other.progressSink_;
  progress_ = other.progress_;
  engine_ = other.engine_;
  periodOpen_ = other.periodOpen_;
  includeQrdCondition_ = other.includeQrdCondition_;
  includeSensorCondition_ = other.includeSensorCondition_;
  finalRun_ = other.finalRun_;
  statePath_ = other.statePath_;
  targetFolder_ = other.targetFolder_;
  reportPath_ = other.reportPath_;
  lastObsWeek_ = other.lastObsWeek_;
  lastObsMs_ = other.lastObsMs_;
  expectedLoggingRate_ = other.expectedLoggingRate_;
  firstSourceOfPeriod_ = other.firstSourceOfPeriod_;
  sourcesDone_ = other.sourcesDone_;
  periodStartWeek_ = other.periodStartWeek_;
  periodStartMs_ = other.periodStartMs_;
  observationMask_ = other.observationMask_;
  programVersion_ = other.programVersion_;
  configuredAgency_ = other.configuredAgency_;
  configuredObserver_ = other.configuredObserver_;
  agency_ = other.agency_;
  observer_ = other.observer_;
  receiverText_ = other.receiverText_;
  siteName_ = other.siteName_;
  elevationCutoff_ = other.elevationCutoff_;
  common_ = other.common_;
  thresholds_ = other.thresholds_;
  exceeded_ = other.exceeded_;
  produced_ = other.produced_;
  ephemerisFilter_ = other.ephemerisFilter_;
  ephemerides_ = other.ephemerides_;
  almanacs_ = other.almanacs_;
  statistics_ = other.statistics_;
  reportFailure_ = other.reportFailure_;
  trackRefused_ = other.trackRefused_;
  reports_ = other.reports_;
  return *this;
}

CQrd2QCBase::~CQrd2QCBase() {
  if (periodOpen_ && engine_) engine_->EndPeriod();
}

HRESULT CQrd2QCBase::put_ProgramVersion(const CString& text) { return storeText(programVersion_, text); }
HRESULT CQrd2QCBase::put_Decimation(std::uint32_t) { return E_NOTIMPL; }
HRESULT CQrd2QCBase::put_PersistDecimator(int) { return E_NOTIMPL; }
// The value behind the pointer is left untouched.
HRESULT CQrd2QCBase::get_Statistic(double*) { return E_NOTIMPL; }
HRESULT CQrd2QCBase::DeleteDecimatorPersistance() { return E_NOTIMPL; }

// The folder is created here as a side effect, but only when both texts are non-empty. With
// "/data/s/" and "site" the state path is "/data/s/site.M2Q". Convert tries to resume from it only
// with two or more sources, and the final flag takes effect only then.
HRESULT CQrd2QCBase::put_AppendMode(const CString& stateFolder, const CString& stateName, int final) {
  if (stateFolder.empty() || stateName.empty() || !CFileHelper::DirectoryCreate(stateFolder.c_str()))
    return E_INVALIDARG;
  statePath_ = stateFolder + stateName + ".M2Q";
  finalRun_ = final;
  return S_OK;
}

HRESULT CQrd2QCBase::ConnectProgress(IProgressSink* sink) {
  // Only the pointer is kept, so the sink must outlive the conversions that use it; null turns
  // progress reports off.
  progressSink_ = sink;
  return S_OK;
}

HRESULT CQrd2QCBase::put_AntennaName(const CString&) { return E_NOTIMPL; }
HRESULT CQrd2QCBase::put_AntennaSerialNumber(const CString&) { return E_NOTIMPL; }
HRESULT CQrd2QCBase::put_AgencyName(const CString& text) {
  // The text is kept twice: StartClean restores agency_ from the configured copy at each call, and
  // because agency_ is then not empty, TakeObserverAndAgency does not replace it with the raw
  // data's text.
  const HRESULT stored = storeText(configuredAgency_, text);
  if (stored == S_OK) agency_ = text;
  return stored;
}
HRESULT CQrd2QCBase::put_Observer(const CString& text) {
  const HRESULT stored = storeText(configuredObserver_, text);
  if (stored == S_OK) observer_ = text;
  return stored;
}
HRESULT CQrd2QCBase::put_RunBy(const CString&) { return E_NOTIMPL; }

HRESULT CQrd2QCBase::put_ElevationCutoff(double degrees) {
  elevationCutoff_ = degrees;
  return S_OK;
}

HRESULT CQrd2QCBase::put_Thresholds(IQCLimits* limits) { return thresholds_.Assign(limits); }

// The values are those of the latest conversion, because StartClean resets them at the start of
// each call that has sources.
HRESULT CQrd2QCBase::get_ExeededValues(IQCLimits* limits) {
  if (!limits) return E_POINTER;
  return limits->Assign(&exceeded_);
}

HRESULT CQrd2QCBase::put_IncludeQrdCondition(int include) {
  includeQrdCondition_ = include;
  return S_OK;
}

HRESULT CQrd2QCBase::put_IncludeSensorCondition(int include) {
  includeSensorCondition_ = include;
  return S_OK;
}

HRESULT CQrd2QCBase::put_ExpectedLoggingRate(std::uint32_t ms) {
  // OpenQC falls back on this only when a track carries no positive interval of its own.
  expectedLoggingRate_ = ms;
  return S_OK;
}

// Three cases: with no period open, the track opens one; with a period open and changes, the
// running report is closed first; with a period open and no changes, only the current track is
// replaced and the engine period runs on.
void CQrd2QCBase::WriteTrack(const CQrdTrack* track) {
  if (!track || !reader_) return;
  if (!periodOpen_) {
    // Without change flags the statistics and report start stay, which lets a resumed report
    // continue. With them the report starts afresh, but at the period start Convert set, not at
    // the track's own start.
    if (track->changeFlags != 0) {
      ResetPreviousData();
      common_.startWeek = periodStartWeek_;
      common_.startMs = periodStartMs_;
    }
  } else if (track->changeFlags != 0) {
    // Closing must come before the reset, since CloseQC lists the report with the start held in
    // common_. The new start must in turn be set before OpenQC, which names the report and begins
    // the engine period from it.
    CloseQC(currentTrack_);
    ResetPreviousData();
    common_.startWeek = periodStartWeek_ = track->startWeek;
    common_.startMs = periodStartMs_ = track->startMilliseconds;
  } else {
    currentTrack_ = track;
    return;
  }
  if (!OpenQC(track)) {
    // The error names the track the engine refused; the periods before it keep their reports.
    const mjd::time start(static_cast<int>(track->startWeek), track->startMilliseconds / 1000.0);
    error_ = rinex::libraryMessage(kInvalidParameter) + " : point " + track->point.pointId + " from " +
             qcreport::DateTimeText(start);
    // Tells Convert to go on and place the finished reports even if the cancelled read comes back
    // as failed. The error set above also stops BeginObservation from trying to open a period
    // again at the next epoch.
    trackRefused_ = true;
    reader_->CancelRead();
    return;
  }
  currentTrack_ = track;
}

// The start is inclusive and the end exclusive: with an end at 5000 ms of a week, 4999 passes and
// 5000 does not. A start counts as unset when week and ms are both 0, an end when its week is 0.
int CQrd2QCBase::IsValidRecord(unsigned long week, unsigned long ms, int cancelWhenLater) {
  const auto w = static_cast<std::uint32_t>(week), m = static_cast<std::uint32_t>(ms);
  if ((startWeek_ != 0 || startMs_ != 0) && qctime::Before(w, m, startWeek_, startMs_)) return 0;
  if (endWeek_ != 0 && !qctime::Before(w, m, endWeek_, endMs_)) {
    // Only the end cancels, as an epoch before the start may still be followed by ones inside the
    // window.
    if (cancelWhenLater && reader_) reader_->CancelRead();
    return 0;
  }
  return 1;
}

// Callers must set the start in common_ again afterwards.
void CQrd2QCBase::ResetPreviousData() {
  statistics_.Clear();
  common_.Clear();
  // ReadSources raises sourcesDone_ only after a source is read through, so here it is the
  // zero-based index of the source being read: 2 during the third.
  firstSourceOfPeriod_ = sourcesDone_;
}

// Returns 0 if a period is already open, which WriteTrack would treat as a refused track, so
// CloseQC has to run first.
int CQrd2QCBase::OpenQC(const CQrdTrack* track) {
  if (!track || periodOpen_ || !engine_) return 0;
  // A path kept from an earlier call is used again when the track brings no changes, so a
  // continued period writes to the same report.
  if (reportPath_.empty() || track->changeFlags != 0) {
    CString name;
    CProductsFileName::CreateQCFileName(SafeFileNamePart(siteName_),
                                        CGPSTime(static_cast<int>(common_.startWeek), common_.startMs / 1000.0), name);
    reportPath_ = targetFolder_ + name;
  }
  // The array is converted in place: latitude, longitude and height go in, Cartesian coordinates
  // come out.
  double xyz[3] = {track->point.latitude, track->point.longitude, track->point.height};
  CGeoCalc::GeodeticToXyzWgs84(xyz[0], xyz[1], xyz[2], nullptr);
  // NaN means no cutoff was set and becomes 0; 15 degrees becomes about 0.262 radians.
  const double cutoff = std::isnan(elevationCutoff_) ? 0.0 : elevationCutoff_ * std::numbers::pi / 180.0;
  const std::uint32_t interval = track->interval > 0 ? static_cast<std::uint32_t>(track->interval) : expectedLoggingRate_;
  // The period ends one interval before the first epoch after it; an end taken from the data
  // lies 1 ms after the last observation, which is then the period's last epoch.
  const std::uint64_t windowEnd = qctime::Total(endWeek_, endMs_);
  // The totals are unsigned, so the subtraction is capped at the value itself to stop it wrapping
  // below zero.
  std::uint64_t end = windowEnd - std::min<std::uint64_t>(endFromData_ ? 1 : interval, windowEnd);
  if (scanner_) {
    // A following track ends this stretch earlier than the window does: if it starts at 500000 ms
    // and the interval is 1000 ms, the end is 499000 ms.
    if (const CQrdTrack* next = scanner_->GetQrdTracks().GetCurrentTrack()) {
      const std::uint64_t start = qctime::Total(next->startWeek, next->startMilliseconds);
      end = start - std::min<std::uint64_t>(interval, start);
    }
  }
  // A stretch shorter than one interval would otherwise end before it starts.
  end = std::max(end, qctime::Total(periodStartWeek_, periodStartMs_));
  qctime::Split(end, common_.endWeek, common_.endMs);
  // The engine reports success as 0, so the comparison turns it into 1 for an open period.
  periodOpen_ = engine_->BeginPeriod("StrivoQC.pqx", observationMask_, xyz, cutoff, 5, periodStartWeek_,
                                     periodStartMs_, common_.endWeek, common_.endMs) == 0;
  return periodOpen_;
}

int CQrd2QCBase::CloseQC(const CQrdTrack* track) {
  const int wasOpen = periodOpen_;
  periodOpen_ = 0;
  if (!track || !wasOpen || !engine_) return 0;
  // Ephemerides and almanacs gather while the sources are read, so they are handed over only now,
  // before the computation. They are not cleared here and serve later periods too.
  engine_->SetEphemerides(&ephemerides_.entries);
  engine_->SetAlmanacs(&almanacs_.entries);
  if (almanacs_.entries.empty()) warning_ = rinex::libraryMessage(kNoAlmanac);
  int written = 0;
  if (engine_->ComputePeriod() != 0) {
    reportFailure_ = rinex::libraryMessage(kWriteFailed) + " : " + reportPath_;
  } else if (WriteQCFile(track)) {
    written = 1;
    std::int32_t count = 0;
    produced_.get_Count(&count);
    bool listed = false;
    // A resumed call starts with the earlier call's list, which may already hold this report. Its
    // entry is then updated with the new end time instead of being added twice.
    for (std::int32_t index = 0; index < count && !listed; ++index) {
      CString name;
      FileTypeFlag type{};
      if (produced_.get_FileData(index, name, &type, nullptr, nullptr, nullptr, nullptr) != S_OK || name != reportPath_)
        continue;
      produced_.put_FileData(index, reportPath_, FileTypeQCReport, common_.startWeek, common_.startMs, lastObsWeek_,
                             lastObsMs_);
      listed = true;
    }
    if (!listed)
      produced_.AddFileData(reportPath_, FileTypeQCReport, common_.startWeek, common_.startMs, lastObsWeek_, lastObsMs_);
  } else if (reportFailure_.empty()) {
    reportFailure_ = rinex::libraryMessage(kWriteFailed) + " : " + reportPath_;
  }
  // Convert copies this pointer before its last CloseQC, because it needs to know afterwards
  // whether there was a track.
  currentTrack_ = nullptr;
  engine_->EndPeriod();
  return written;
}

// Kind 0 takes the reading as vertical and adds the vertical offset. Other kinds treat it as a
// slant: reading 2.5 with horizontal offset 1.5 gives sqrt(6.25 - 2.25) = 2, and a vertical offset
// of 0.1 makes 2.1. A NaN among the values needed returns 0 and leaves height unchanged.
int CQrd2QCBase::CalcAntennaHeight(const CQrdTrack* track, double& height) {
  if (!track) return 0;
  const CQrdTrack::AntennaData& a = track->antenna;
  if (a.heightKind == 0) {
    if (std::isnan(a.heightReading) || std::isnan(a.verticalOffset)) return 0;
    height = a.heightReading + a.verticalOffset;
    return 1;
  }
  if (std::isnan(a.horizontalOffset) || std::isnan(a.heightReading)) return 0;
  if (a.heightReading == 0.0 && a.horizontalOffset == 0.0) return 1;
  const double d = a.heightReading * a.heightReading - a.horizontalOffset * a.horizontalOffset;
  // A reading no longer than the horizontal offset has no real root and counts as height 0.
  double h = d <= 0.0 ? 0.0 : std::sqrt(d);
  // Squaring lost the sign, so a negative reading gets it back: -2.5 with 1.5 gives -2.
  if (a.heightReading < 0.0) h = -h;
  if (std::isnan(a.verticalOffset)) return 0;
  height = h + a.verticalOffset;
  return 1;
}

void CQrd2QCBase::ClearEphAlmanac() {
  // Filter and list are cleared together; a filter that still knew an ephemeris would keep it out
  // of the emptied list.
  ephemerisFilter_.Clear();
  ephemerides_.entries.clear();
  almanacs_.entries.clear();
}

bool CQrd2QCBase::BeginObservation(std::uint32_t week, std::uint32_t ms) {
  // Checked first, so an epoch outside the window moves neither the progress nor the last
  // observation time, which CloseQC lists as the report's end.
  if (!IsValidRecord(week, ms, 1)) return false;
  if (!periodOpen_ && !currentTrack_ && error_.empty()) WriteTrack(scanner_ ? scanner_->GetQrdTracks().TrackAt(week, ms) : nullptr);
  if (progressSink_) progress_.OnObservationRecord(progressSink_);
  lastObsWeek_ = week;
  lastObsMs_ = ms;
  return true;
}

void CQrd2QCBase::AddEpoch(const PQX_EPOCH& epoch) {
  // Epochs are dropped while no period is open, for example after a refused track.
  if (engine_ && periodOpen_) engine_->AddEpoch(&epoch);
}

bool CQrd2QCBase::LoadTemplate(unsigned id, std::string& text) {
  CCustomResource resource;
  if (!resource.Open(qcreport::TemplateModule(), id, "ReportTemplate") || resource.GetDataSize() == 0) return false;
  const char* bytes = static_cast<const char*>(resource.GetData());
  text.assign(bytes, resource.GetDataSize());
  // Cuts the text at its first zero byte, so padding in the resource does not reach the report:
  // four bytes "AB" plus two zeros leave two characters.
  text.resize(std::strlen(text.c_str()));
  return true;
}

CString CQrd2QCBase::VoltLevelText(std::uint8_t index) { return rinex::libraryMessage(1002u + index); }

int CQrd2QCBase::FillQrdCondition(const unsigned long (&types)[16], CString& text) {
  text.clear();
  std::string form;
  if (!LoadTemplate(1005, form)) return 0;
  // Good and bad counts alternate, so row 3 fills entries 6 and 7.
  int counts[32] = {};
  for (std::size_t row = 0; row < 16; ++row) {
    unsigned long good = 0, bad = 0;
    // A failed lookup may have left either count changed, so both are set back to 0.
    if (types[row] == 0 || !reader_ || !reader_->GetRecordStatistic(types[row], good, bad)) good = bad = 0;
    counts[2 * row] = static_cast<int>(good);
    counts[2 * row + 1] = static_cast<int>(bad);
  }
  const int* c = counts;
  // The template must take 32 int values in exactly this order; a change in its rows has to be
  // matched here.
  text = qcreport::Fill(form.c_str(), c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11], c[12],
                        c[13], c[14], c[15], c[16], c[17], c[18], c[19], c[20], c[21], c[22], c[23], c[24], c[25], c[26],
                        c[27], c[28], c[29], c[30], c[31]);
  return 1;
}

void CQrd2QCBase::CheckTemperature(long temperature) {
  std::int32_t limit = 0;
  thresholds_.get_MaxSensorTemperature(&limit);
  // A temperature equal to the limit does not count as exceeded.
  if (temperature > limit) exceeded_.put_MaxSensorTemperature(static_cast<std::int32_t>(temperature));
}

void CQrd2QCBase::CheckPower(double power) {
  double limit = 0.0;
  thresholds_.get_MinSensorPower(&limit);
  if (power < limit) exceeded_.put_MinSensorPower(power);
}

void CQrd2QCBase::CheckMemory(std::uint32_t used, std::uint32_t free) {
  double limit = 0.0;
  thresholds_.get_MinSensorMemory(&limit);
  const double total = static_cast<double>(used) + free;
  // The free share of the total: 300 used and 100 free give 0.25. With no memory reported the
  // ratio equals the limit, so nothing is flagged and no division by zero occurs. The sum is made
  // in double so that two large counts cannot overflow.
  const double ratio = total == 0.0 ? limit : free / total;
  if (ratio < limit) exceeded_.put_MinSensorMemory(ratio);
}

void CQrd2QCBase::TakeObserverAndAgency(const CString& observer, const CString& agency) {
  if (observer_.empty()) observer_ = observer;
  if (agency_.empty()) agency_ = agency;
}

void CQrd2QCBase::TakeSystem(const CString& receiverText, const CString& siteName, bool singleFrequency) {
  receiverText_ = receiverText;
  // OpenQC puts the site name into a new report's file name, so a system record read after that
  // affects only later names.
  siteName_ = siteName;
  // The bits stay off until the next Convert rebuilds the mask, and the engine sees the change at
  // its next BeginPeriod. A full mask of 0x1BE becomes 0x9A.
  if (singleFrequency) observationMask_ &= static_cast<std::uint16_t>(~(0x4 | 0x20 | 0x100));
}

bool CQrd2QCBase::IsNewEphemeris(std::uint8_t satellite, std::uint16_t week, std::uint32_t toe) {
  return ephemerisFilter_.Exists(satellite, week, toe) == 0;
}
