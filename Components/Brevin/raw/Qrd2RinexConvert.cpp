// The conversion run of the raw-to-RINEX driver: folders, the continuation of an earlier run
// (append mode), the scan pass, the file name and observation types, the reading pass in which
// the record sinks fill the model, the headers, the produced-file list and the state.
#include "Components/Brevin/raw/Qrd2RinexBase.h"

#include "Components/Basics/FileHelper.h"
#include "Components/Brevin/rinex/LibraryMessages.h"
#include "Components/Brevin/rinex/TargetFolder.h"
#include "Components/Brevin/rinex/RinexCommentContainer.h"

#include "platform/fs/Path.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/RemoveFile.h"

#include <cstdio>
#include <vector>

namespace {

constexpr unsigned kNoSource = 1007;
constexpr unsigned kScanFailed = 1009;
constexpr unsigned kTargetFailed = 1010;
constexpr unsigned kReadFailed = 1011;
constexpr unsigned kNoTargetType = 1012;

// The target file types in the order their headers are written and their files are looked for.
struct TypeOrder {
  std::uint32_t flag;
  TargetFileType type;
};
constexpr TypeOrder kTypeOrder[] = {{TargetFileObservation, TargetObservation},
                                    {TargetFileNavigation, TargetNavigation},
                                    {TargetFileMeteo, TargetMeteo},
                                    {TargetFileAux, TargetAux}};

// An empty folder stays empty, so "none given" can still be told apart later; "out" becomes "out/"
// and "out/" is returned unchanged.
CString withSlash(const CString& folder) { return folder.empty() || folder.back() == '/' ? folder : folder + "/"; }

// The result ends in a slash in both cases: "/data/a.raw" gives "/data/", while a bare "a.raw"
// gives "./".
CString folderOf(const CString& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == CString::npos ? CString("./") : path.substr(0, slash + 1);
}

}  // namespace

struct CQrd2RinexBase::Run {
  CString targetFolder;
  CString tempFolder;
  std::uint32_t scanBits = 0;
  // 1 begins new files under a name made from the scan; ContinueEarlierRun sets 0 and takes the
  // stored base name instead.
  int newFiles = 1;
  CSourceFileMap::const_iterator firstSource;
  CString baseName;
  CString storedMarkerNumber;
  CString markerNumber;
  // The state this run writes at its end; empty: none, and the bodies go with the targets.
  CString statePath;
  // A final run removes the state it continued, once it has succeeded.
  bool removeStateAtEnd = false;
};

HRESULT CQrd2RinexBase::Fail(const CString& text) {
  error_ = text;
  return E_FAIL;
}

// Runs the steps in a fixed order, each building on members that earlier ones filled. The result
// is E_FAIL on failure, S_FALSE when existing targets stop the run, and S_OK once the files are
// finished.
HRESULT CQrd2RinexBase::Convert(const CString& targetFolder, IConvertedFiles* produced, const CString& tempFolder) {
  if (!reader_ || !scan_) return E_FAIL;
  StartClean();
  error_.clear();
  warning_.clear();
  if (sources_.empty()) return Fail(rinex::libraryMessage(kNoSource));
  if ((targetFileTypes_ & 0xF) == 0) return Fail(rinex::libraryMessage(kNoTargetType));

  // Marks of another conversion never reach this one: without a state name, a fresh decimator.
  decimator_.Clear();
  if (persistDecimator_ && !decimatorPath_.empty()) decimator_.Load(decimatorPath_);
  SetDefaultObservationType(1);

  Run run;
  run.targetFolder = targetFolder;
  run.tempFolder = tempFolder;
  if (const HRESULT folders = PrepareFolders(run); folders != S_OK) return folders;
  // Fixed before ContinueEarlierRun, which puts these bits into the state it compares with the
  // stored one.
  run.scanBits = ScanObservationBits(ObservationTypes());
  run.firstSource = sources_.begin();
  // A copy, because a final run clears it to write no new state while statePath_ must still name
  // the file to read and, at the end, to remove.
  run.statePath = statePath_;
  ContinueEarlierRun(run);

  if (const HRESULT scanned = ScanSources(run); scanned != S_OK) return scanned;
  // A continued run scans just the sources from run.firstSource on, so a name built from that scan
  // could differ from that of the files already begun.
  if (run.newFiles) {
    CString siteCode;
    scan_->GetSiteCode(siteCode);
    unsigned long firstWeek = 0, firstMs = 0, lastWeek = 0, lastMs = 0;
    scan_->GetFirstObs(firstWeek, firstMs);
    scan_->GetLastObs(lastWeek, lastMs);
    run.baseName = MakeBaseName(siteCode, firstWeek, firstMs, lastWeek, lastMs);
  }
  ChooseObservationTypes();

  if (StoppedForExistingTargets(run.targetFolder, run.baseName)) return S_FALSE;
  // Made only once the target and the sources have been accepted: a refusal leaves no folder.
  if (const std::string unmade = rinex::madeTargetFolder(run.targetFolder); !unmade.empty()) return Fail(unmade);
  if (progressSink_) progress_.Start(progressSink_, scan_->GetExpectedObsRecords());

  CRinexComment fixedComment;
  SetFixedComment(fixedComment);
  CRinexComment meteoComment;
  meteoComment.AddText("Measurements recorded in GPS time");
  CRinexCommentContainer fixedComments;
  fixedComments.SetComment(TargetObservation, &fixedComment);
  fixedComments.SetComment(TargetMeteo, &meteoComment);
  writer_.SetCancelCheck([this] { return reader_ && reader_->IsReadCanceled() != 0; });
  platform::fs::SourceFiles read = platform::fs::readsNothing();
  // Takes in the sources before run.firstSource too, so the writer is told of the full set even in
  // a continued run.
  for (const auto& source : sources_) read.add(platform::fs::pathOfText(source.second).native());
  writer_.SetSourceFiles(std::move(read));
  if (Writer().Start(run.tempFolder, run.targetFolder, run.baseName, run.newFiles, comments_, &fixedComments) != S_OK) {
    CString detail;
    writer_.get_Error(detail);
    return Fail(rinex::libraryMessage(kTargetFailed, run.baseName) + (detail.empty() ? CString() : " " + detail));
  }

  for (CExtSensor* sensor : {&meteoSensor_, &auxSensor_})
    for (std::int32_t type = 0; type < 3; ++type) sensor->AddType(type, nullptr);
  meteoSensor_.put_PositionType(0);
  meteoSensor_.put_Model(meteoModel_);
  auxSensor_.put_Model(auxModel_);

  if (const HRESULT read = ReadSources(run); read != S_OK) return read;
  SetWaveLength();

  // Three places are tried in turn: the converter's own number, the one stored by the earlier run,
  // and the header's. The result also goes into the next state.
  run.markerNumber = markerNumber_;
  if (run.markerNumber.empty()) run.markerNumber = run.storedMarkerNumber;
  if (run.markerNumber.empty()) header_.get_MarkerNumber(run.markerNumber);
  // Headers wait until the reading pass is over, since they use the last track, the sensor texts
  // and the other values as that pass leaves them in the members.
  FinishHeaders();
  WriteHeaders();

  // With 1 the bodies go with the targets; 0 is passed when a state is to be written, as the next
  // run still needs them to continue.
  Writer().End(produced, run.statePath.empty() ? 1 : 0);
  writer_.get_Error(error_);
  writer_.get_Warning(warning_);
  // Leaving here keeps an earlier state file as it was: it is neither rewritten nor removed unless
  // the targets were finished.
  if (!error_.empty()) return E_FAIL;

  std::uint32_t firstWeek = 0, firstMs = 0, lastWeek = 0, lastMs = 0;
  if (header_.get_FirstObserv(&firstWeek, &firstMs) != S_OK) firstWeek = firstMs = 0;
  if (header_.get_LastObserv(&lastWeek, &lastMs) != S_OK) lastWeek = lastMs = 0;
  std::int32_t count = 0;
  if (produced && produced->get_Count(&count) == S_OK) {
    // Each listed file gets the same time span, that of the header. Name and type are fetched
    // first because put_FileData sets them together with the times.
    for (std::int32_t index = 0; index < count; ++index) {
      CString name;
      FileTypeFlag type{};
      if (produced->get_FileData(index, name, &type, nullptr, nullptr, nullptr, nullptr) == S_OK)
        produced->put_FileData(index, name, type, firstWeek, firstMs, lastWeek, lastMs);
    }
  }

  if (!run.statePath.empty() && currentTrack_) {
    CRinexConversionState state = CurrentState(run.scanBits);
    state.baseName = run.baseName;
    state.markerNumber = run.markerNumber;
    std::string failure;
    // By now the RINEX files are finished, so a state that cannot be written adds to the warning
    // and the run still returns S_OK.
    if (!state.Write(run.statePath, &failure)) warning_ += (warning_.empty() ? "" : " ") + failure;
  }
  // Done last, past each failing return, so a failed final run can be repeated from the same
  // state. Clearing statePath_ makes a later Convert on this object start without one.
  if (run.removeStateAtEnd) {
    platform::fs::removeFile(platform::fs::pathOfText(statePath_).native());
    statePath_.clear();
  }
  return S_OK;
}

// Puts back what the record sinks and the headers fill, so one converter can run several times.
// Header and site return to their configured values rather than to empty ones. The track pointer
// is dropped first because it may refer to restoredTrack_.
void CQrd2RinexBase::StartClean() {
  RenewReader();
  currentTrack_ = nullptr;
  restoredTrack_ = CQrdTrack();
  header_ = configuredHeader_;
  site_ = configuredSite_;
  meteoSensor_ = CExtSensor();
  auxSensor_ = CExtSensor();
  epoch_ = CObservation();
  observationData_ = CObservationOptionalData();
  navigationData_ = CNavigationOptionalData();
  ephemerides_.Clear();
  staticState_ = CStaticStateTracker();
  progress_ = CConverterProgress();
  kinematicPending_ = kinematic_;
  firstEpochWritten_ = 0;
  l1WaveLengthFactor_ = l2WaveLengthFactor_ = -1;
  meteoSensorText_.clear();
  auxSensorText_.clear();
}

// The two folders are treated differently: a temporary folder that cannot be made is just dropped,
// a refused target ends the run. The source list must not be empty here, since an empty target
// means the folder of the first source.
HRESULT CQrd2RinexBase::PrepareFolders(Run& run) {
  if (!run.tempFolder.empty()) {
    run.tempFolder = withSlash(run.tempFolder);
    // The writer then takes the user's kept temporary folder.
    if (!CFileHelper::DirectoryCreate(run.tempFolder.c_str())) run.tempFolder.clear();
  }
  run.targetFolder = run.targetFolder.empty() ? folderOf(sources_.begin()->second) : withSlash(run.targetFolder);
  // A target that is no folder (a file, a FIFO, a device) is refused before anything is made.
  if (const std::string refusal = rinex::targetFolderRefusal(run.targetFolder); !refusal.empty()) {
    error_ = refusal;
    return E_FAIL;
  }
  return S_OK;
}

// Serves two points of a run: before the passes, to be compared with the stored state, and at the
// end, to be written. The base name and marker number are left to the caller.
CRinexConversionState CQrd2RinexBase::CurrentState(std::uint32_t scanBits) {
  CRinexConversionState state;
  state.startWeek = startWeek_;
  state.startMs = startMs_;
  state.sourceCount = static_cast<std::uint32_t>(sources_.size());
  state.scanBits = scanBits;
  state.targetFileTypes = targetFileTypes_;
  state.decimation = decimation_;
  state.kinematic = kinematicPending_;
  state.sources = sources_;
  state.signalStrength = signalStrength_;
  state.lastStatic = staticState_.lastStatic;
  state.firstEpochWritten = firstEpochWritten_;
  // Stored whether or not a produced-file list was passed: a continuing run puts it back as
  // the time of the first observation.
  if (header_.get_FirstObserv(&state.firstWeek, &state.firstMs) != S_OK) state.firstWeek = state.firstMs = 0;
  if (currentTrack_) state.currentTrack = *currentTrack_;
  state.referenceTrack = scan_->GetQrdTracks().GetReferenceTrack();
  state.observationData = observationData_;
  state.ephemerides = ephemerides_;
  state.navigationData = navigationData_;
  return state;
}

// Returning early is no error: the run then begins new files. The members to be restored are
// changed only after the last check, so a refused continuation leaves nothing half restored.
void CQrd2RinexBase::ContinueEarlierRun(Run& run) {
  if (statePath_.empty() || sources_.size() < 2) return;
  if (finalAppend_) {
    // Decided before the state is read, so a final run writes none and removes the old one even if
    // it could not be continued.
    run.statePath.clear();
    run.removeStateAtEnd = true;
  }
  CRinexConversionState stored;
  if (!stored.Read(statePath_)) return;
  const CRinexConversionState current = CurrentState(run.scanBits);
  CSourceFileMap::const_iterator firstNew;
  if (!stored.ContinuedBy(current, firstNew)) return;
  // One missing file among the requested types is enough to start anew, as appending needs every
  // one of them.
  for (const TypeOrder& order : kTypeOrder) {
    if (!(targetFileTypes_ & order.flag)) continue;
    int exists = 0;
    if (Writer().IsExistingFile(run.tempFolder, run.targetFolder, stored.baseName, order.type, &exists) != S_OK ||
        !exists)
      return;
  }
  staticState_.lastStatic = stored.lastStatic;
  firstEpochWritten_ = stored.firstEpochWritten;
  restoredTrack_ = stored.currentTrack;
  currentTrack_ = &restoredTrack_;
  scan_->GetQrdTracks().Assign(stored.referenceTrack);
  observationData_ = stored.observationData;
  ephemerides_ = stored.ephemerides;
  run.storedMarkerNumber = stored.markerNumber;
  navigationData_ = stored.navigationData;
  if (firstEpochWritten_) header_.put_FirstObserv(stored.firstWeek, stored.firstMs);
  int storedIsPrefix = 0;
  run.firstSource = sources_.FindFirstDifference(stored.sources, storedIsPrefix);
  run.baseName = stored.baseName;
  run.newFiles = 0;
}

HRESULT CQrd2RinexBase::ScanSources(Run& run) {
  scan_->SetDecimation(decimation_);
  unsigned long bits = run.scanBits | kScanFirstObs | kScanSettings;
  if (fileNameCreation_ == RinexFileNameAutomatic || progressSink_) bits |= kScanLastObs;
  scan_->SetScanInfo(bits);
  for (auto source = run.firstSource; source != sources_.end(); ++source) {
    if (scan_->Scan(source->second.c_str())) continue;
    CString text;
    scan_->GetError(text);
    return Fail(text.empty() ? rinex::libraryMessage(kScanFailed, source->second) : text);
  }
  scan_->CloseScan();
  return S_OK;
}

// Enters into site_ the types that were both found and requested. With signal strength on, S1
// follows L1 and S2 follows L2: if L2 was found but not requested, neither L2 nor S2 is entered.
void CQrd2RinexBase::ChooseObservationTypes() {
  std::vector<long> found;
  scan_->GetObsTypes(found);
  const auto& requested = ObservationTypes();
  for (const long code : found) {
    const auto type = static_cast<ObservationType>(code);
    if (!requested.count(type)) continue;
    site_.AddObservType(type);
    if (signalStrength_ && type == ObsL1) site_.AddObservType(ObsS1);
    if (signalStrength_ && type == ObsL2) site_.AddObservType(ObsS2);
  }
}

HRESULT CQrd2RinexBase::ReadSources(Run& run) {
  for (auto source = run.firstSource; source != sources_.end(); ++source) {
    // A cancel is not treated as a failure here: the loop ends, S_OK is returned and Convert goes
    // on to the headers.
    if (reader_->IsReadCanceled()) break;
    if (reader_->Read(source->second.c_str())) continue;
    // The RINEX files and the decimator stay as they were before this run, so that the next
    // run continues them (or begins them) as if this one had never started.
    writer_.Abandon();
    decimator_.Clear();
    if (persistDecimator_ && !decimatorPath_.empty()) decimator_.Load(decimatorPath_);
    return Fail(rinex::libraryMessage(kReadFailed, source->second));
  }
  return S_OK;
}

void CQrd2RinexBase::FinishHeaders() {
  if (currentTrack_) {
    SetAntenna(site_, currentTrack_);
    SetPoint(header_, currentTrack_);
    // The track's interval is in milliseconds and is passed on in seconds: 15000 becomes 15.0.
    // Zero or less leaves the value as it was.
    if (currentTrack_->interval > 0) observationData_.put_Interval(currentTrack_->interval / 1000.0);
  }
  meteoSensor_.put_TypeInfo(meteoType_ + (meteoType_.empty() ? "" : " ") + meteoSensorText_);
  auxSensor_.put_TypeInfo(auxType_ + (auxType_.empty() ? "" : " ") + auxSensorText_);
}

void CQrd2RinexBase::WriteHeaders() {
  IRinexWrite& writer = Writer();
  if (targetFileTypes_ & TargetFileObservation) writer.WriteObservationHeader(&header_, &site_, &observationData_);
  if (targetFileTypes_ & TargetFileNavigation) writer.WriteNavigationHeader(&header_, &navigationData_);
  if (targetFileTypes_ & TargetFileMeteo) writer.WriteMeteoHeader(&header_, &meteoSensor_);
  if (targetFileTypes_ & TargetFileAux) writer.WriteAuxHeader(&header_, &auxSensor_);
}
