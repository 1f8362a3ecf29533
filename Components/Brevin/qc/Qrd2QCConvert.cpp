// The quality-control conversion run: folders, the continuation of an earlier call (append
// mode), the scan pass and the time window, the reading pass in which the record sinks feed the
// engine, the last report, the state and the free disk space.
#include "Components/Brevin/qc/Qrd2QCBase.h"

#include "Components/Basics/DiskSpace.h"
#include "Components/Brevin/qc/QCConversionState.h"
#include "Components/Brevin/qc/QCTimes.h"
#include "Components/Brevin/rinex/LibraryMessages.h"
#include "Components/Brevin/rinex/TargetFolder.h"

#include "platform/fs/Path.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/RemoveFile.h"

#include <cstdio>

namespace {

constexpr unsigned kNoSource = 1007;
constexpr unsigned kScanFailed = 1009;
constexpr unsigned kReadFailed = 1011;
constexpr double kBytesPerMegabyte = 1024000.0;

CString folderOf(const CString& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == CString::npos ? CString("./") : path.substr(0, slash + 1);
}

}  // namespace

struct CQrd2QCBase::Run {
  CSourceFileMap::const_iterator firstSource;
  bool resumed = false;
  // A final run removes the state it continued once it has succeeded; a failed one keeps it,
  // so that the series can still be finished.
  bool removeStateAtEnd = false;
};

HRESULT CQrd2QCBase::Fail(const CString& text) {
  error_ = text;
  return E_FAIL;
}

HRESULT CQrd2QCBase::Convert(const CString& targetFolder, IConvertedFiles* produced, const CString&) {
  error_.clear();
  if (!engine_ || !reader_ || !scanner_) return E_UNEXPECTED;
  if (sources_.empty()) return Fail(rinex::libraryMessage(kNoSource));
  StartClean();
  SetDefaultObservationType(1);
  if (const HRESULT folder = PrepareFolder(targetFolder); folder != S_OK) return folder;
  BuildObservationMask();

  // Every exit closes the engine period, and the caller's time window is the one the next
  // call starts from (this call widens only its unset bounds).
  struct Restore {
    CQrd2QCBase& self;
    std::uint32_t window[4];
    ~Restore() {
      if (self.engine_) self.engine_->EndPeriod();
      self.periodOpen_ = 0;
      self.currentTrack_ = nullptr;
      self.startWeek_ = window[0];
      self.startMs_ = window[1];
      self.endWeek_ = window[2];
      self.endMs_ = window[3];
    }
  } restore{*this, {startWeek_, startMs_, endWeek_, endMs_}};
  engine_->EndPeriod();
  periodOpen_ = 0;

  Run run;
  run.firstSource = sources_.begin();
  std::vector<std::string> read;
  for (const auto& source : sources_) read.push_back(platform::fs::pathOfText(source.second).native());
  if (!statePath_.empty()) read.push_back(platform::fs::pathOfText(statePath_).native());
  reports_.Begin(read);
  if (!statePath_.empty() && sources_.size() >= 2) {
    Resume(run);
    run.removeStateAtEnd = finalRun_ != 0;
  }

  if (const HRESULT scanned = ScanSources(run); scanned != S_OK) return scanned;
  // Made only once the target and the sources have been accepted: a refusal leaves no folder.
  if (const std::string unmade = rinex::madeTargetFolder(targetFolder_); !unmade.empty()) return Fail(unmade);
  WidenTimeWindow();
  if (!run.resumed) {
    common_.startWeek = periodStartWeek_ = startWeek_;
    common_.startMs = periodStartMs_ = startMs_;
  }
  if (progressSink_) progress_.Start(progressSink_, static_cast<std::uint32_t>(scanner_->GetExpectedObsRecords()));

  // A track the engine refused cancels the reading (which may then report the cancelled file
  // as failed); the reports of the periods before it are still put in place.
  if (const HRESULT read = ReadSources(run); read != S_OK && !trackRefused_) return read;
  const CQrdTrack* last = currentTrack_;
  CloseQC(currentTrack_);
  if (error_.empty() && !reportFailure_.empty()) error_ = reportFailure_;
  PlaceReports();
  if (!statePath_.empty() && last && error_.empty() && !run.removeStateAtEnd) WriteState();
  if (run.removeStateAtEnd && error_.empty()) {
    platform::fs::removeFile(platform::fs::pathOfText(statePath_).native());
    statePath_.clear();
  }

  if (produced) produced->Assign(&produced_);
  CheckDiskSpace();
  return error_.empty() ? S_OK : E_FAIL;
}

void CQrd2QCBase::StartClean() {
  RenewReader();
  currentTrack_ = nullptr;
  restoredTrack_ = CQrdTrack();
  progress_ = CConverterProgress();
  reportPath_.clear();
  lastObsWeek_ = lastObsMs_ = 0;
  firstSourceOfPeriod_ = sourcesDone_ = 0;
  periodStartWeek_ = periodStartMs_ = 0;
  endFromData_ = false;
  agency_ = configuredAgency_;
  observer_ = configuredObserver_;
  receiverText_.clear();
  siteName_.clear();
  common_.Clear();
  exceeded_ = CQCLimits();
  produced_.RemoveAll();
  ClearEphAlmanac();
  statistics_.Clear();
  reportFailure_.clear();
  trackRefused_ = false;
  reports_.Clear();
}

HRESULT CQrd2QCBase::PrepareFolder(const CString& targetFolder) {
  targetFolder_ = targetFolder.empty() ? folderOf(sources_.begin()->second)
                                       : (targetFolder.back() == '/' ? targetFolder : targetFolder + "/");
  // A target that is no folder (a file, a FIFO, a device) is refused before anything is made.
  if (const std::string refusal = rinex::targetFolderRefusal(targetFolder_); !refusal.empty()) return Fail(refusal);
  return S_OK;
}

void CQrd2QCBase::BuildObservationMask() {
  std::uint16_t mask = 0;
  for (const ObservationType type : ObservationTypes()) {
    switch (type) {
      case ObsC1: mask |= 0x10; break;
      case ObsP1: mask |= 0x8; break;
      case ObsL1: mask |= 0x2; break;
      case ObsD1: mask |= 0x80; break;
      case ObsP2: mask |= 0x20; break;
      case ObsL2: mask |= 0x4; break;
      case ObsD2: mask |= 0x100; break;
      default: break;
    }
  }
  observationMask_ = mask;
}

void CQrd2QCBase::Resume(Run& run) {
  CQCConversionState stored;
  if (!stored.Read(statePath_, *reader_)) return;
  CSourceFileMap storedSources;
  storedSources = stored.sources;
  int storedIsPrefix = 0;
  const auto firstNew = sources_.FindFirstDifference(storedSources, storedIsPrefix);
  // An unset bound of this call's window is the one the earlier call widened to its data.
  const bool startUnset = startWeek_ == 0 && startMs_ == 0;
  const bool endUnset = endWeek_ == 0;
  const bool resumes = storedIsPrefix && firstNew != sources_.end() &&
                       (startUnset || (stored.startWeek == startWeek_ && stored.startMs == startMs_)) &&
                       (endUnset || !qctime::Before(endWeek_, endMs_, stored.endWeek, stored.endMs)) &&
                       stored.observationMask == observationMask_ && stored.elevationCutoff == elevationCutoff_ &&
                       stored.sourceCount < sources_.size();
  if (!resumes) {
    reader_->ClearCounter();
    return;
  }
  if (startUnset) {
    startWeek_ = stored.startWeek;
    startMs_ = stored.startMs;
  }
  reportPath_ = stored.reportPath;
  common_.Clear();
  common_.startWeek = stored.reportStartWeek;
  common_.startMs = stored.reportStartMs;
  firstSourceOfPeriod_ = stored.firstSourceOfPeriod;
  ephemerisFilter_ = stored.ephemerisFilter;
  ephemerides_ = stored.ephemerides;
  almanacs_ = stored.almanacs;
  statistics_ = stored.statistics;
  restoredTrack_ = stored.currentTrack;
  scanner_->GetQrdTracks().Assign(restoredTrack_);
  produced_ = stored.produced;
  // The reports of the earlier calls keep their names: a later period that starts in the
  // minute of one takes the name's next free form; the period continued writes its own again.
  std::int32_t count = 0;
  produced_.get_Count(&count);
  for (std::int32_t index = 0; index < count; ++index) {
    CString name;
    FileTypeFlag type{};
    std::uint32_t week = 0, ms = 0;
    if (produced_.get_FileData(index, name, &type, &week, &ms, nullptr, nullptr) == S_OK && type == FileTypeQCReport)
      reports_.HeldBefore(name, PeriodName(week, ms));
  }
  periodStartWeek_ = stored.endWeek;
  periodStartMs_ = stored.endMs;
  for (auto source = sources_.begin(); source != firstNew; ++source) ++sourcesDone_;
  run.firstSource = firstNew;
  run.resumed = true;
}

HRESULT CQrd2QCBase::ScanSources(Run& run) {
  scanner_->SetScanInfo(kScanFirstObs | kScanLastObs | kScanSettings);
  for (auto source = run.firstSource; source != sources_.end(); ++source) {
    if (scanner_->Scan(source->second.c_str())) continue;
    CString text;
    scanner_->GetError(text);
    return Fail(text.empty() ? rinex::libraryMessage(kScanFailed, source->second) : text);
  }
  scanner_->CloseScan();
  return S_OK;
}

void CQrd2QCBase::WidenTimeWindow() {
  unsigned long firstWeek = 0, firstMs = 0, lastWeek = 0, lastMs = 0;
  if (!scanner_->GetFirstObs(firstWeek, firstMs) || !scanner_->GetLastObs(lastWeek, lastMs)) return;
  if (startWeek_ == 0 && startMs_ == 0) {
    startWeek_ = static_cast<std::uint32_t>(firstWeek);
    startMs_ = static_cast<std::uint32_t>(firstMs);
  }
  // The end is exclusive: one millisecond after the last observation lets it reach the engine.
  endFromData_ = endWeek_ == 0;
  if (endFromData_)
    qctime::Split(qctime::Total(static_cast<std::uint32_t>(lastWeek), static_cast<std::uint32_t>(lastMs)) + 1,
                  endWeek_, endMs_);
}

HRESULT CQrd2QCBase::ReadSources(Run& run) {
  for (auto source = run.firstSource; source != sources_.end(); ++source) {
    if (reader_->IsReadCanceled()) break;
    if (!reader_->Read(source->second.c_str())) {
      if (error_.empty()) error_ = rinex::libraryMessage(kReadFailed, source->second);
      return E_FAIL;
    }
    ++sourcesDone_;
  }
  return S_OK;
}

void CQrd2QCBase::WriteState() {
  CQCConversionState state;
  state.startWeek = startWeek_;
  state.startMs = startMs_;
  state.endWeek = endWeek_;
  state.endMs = endMs_;
  state.sourceCount = static_cast<std::uint32_t>(sources_.size());
  state.sources = sources_;
  state.observationMask = observationMask_;
  state.elevationCutoff = elevationCutoff_;
  state.reportPath = reportPath_;
  state.reportStartWeek = common_.startWeek;
  state.reportStartMs = common_.startMs;
  state.firstSourceOfPeriod = firstSourceOfPeriod_;
  state.ephemerisFilter = ephemerisFilter_;
  state.ephemerides = ephemerides_;
  state.almanacs = almanacs_;
  state.statistics = statistics_;
  state.currentTrack = scanner_->GetQrdTracks().GetReferenceTrack();
  state.produced = produced_;
  std::string failure;
  if (!state.Write(statePath_, *reader_, &failure)) warning_ += (warning_.empty() ? "" : " ") + failure;
}

void CQrd2QCBase::CheckDiskSpace() {
  std::uint64_t freeBytes = 0;
  if (CDiskSpaceUtil::CheckState(targetFolder_.c_str(), nullptr, nullptr, &freeBytes) == CDiskSpace::SpaceUnknown)
    freeBytes = 0;
  const double megabytes = static_cast<double>(freeBytes) / kBytesPerMegabyte;
  double limit = 0.0;
  thresholds_.get_MinDiskSpace(&limit);
  if (megabytes < limit) exceeded_.put_MinDiskSpace(megabytes);
}
