#pragma once
// The raw-to-RINEX conversion driver both raw generations share: its settings (the slots the
// COM server sets), the RINEX model objects it fills, the ephemeris filter, the decimator and
// the progress. The derived converters supply the record sinks, the fixed comment and the
// wavelength factors.

#include "Components/Basics/ObservationDecimatorPersist.h"
#include "Components/Brevin/raw/Brevin.h"
#include "Components/Brevin/raw/ConverterProgress.h"
#include "Components/Brevin/raw/EphemerisFilter.h"
#include "Components/Brevin/raw/QrdConverter.h"
#include "Components/Brevin/raw/QrdNavigation.h"
#include "Components/Brevin/raw/QrdReadBase.h"
#include "Components/Brevin/raw/RinexConversionRules.h"
#include "Components/Brevin/raw/RinexConversionState.h"
#include "Components/Brevin/rinex/ExtSensor.h"
#include "Components/Brevin/rinex/GPSSite.h"
#include "Components/Brevin/rinex/NavigationOptionalData.h"
#include "Components/Brevin/rinex/Observation.h"
#include "Components/Brevin/rinex/ObservationOptionalData.h"
#include "Components/Brevin/rinex/RinexComment.h"
#include "Components/Brevin/rinex/RinexHeader.h"
#include "Components/Brevin/rinex/RinexWrite.h"

class CQrd2RinexBase : public CBrevin, public CQrdConverter, public IRinexConverter, public IQrdTrackTarget {
 public:
  CQrd2RinexBase() = default;
  CQrd2RinexBase(const CQrd2RinexBase&) = default;
  CQrd2RinexBase& operator=(const CQrd2RinexBase&) = default;
  // Saves the decimator state while persist decimator is set.
  ~CQrd2RinexBase() override;

  // IConverter slots this driver offers.
  HRESULT put_ProgramVersion(const CString& text) override;
  // 0 counts as 1. A period the decimator refuses (above 60 000 ms) gives E_INVALIDARG and
  // leaves the previous period everywhere (decimator, scan, state).
  HRESULT put_Decimation(std::uint32_t ms) override;
  // E_INVALIDARG for an empty folder or name or a folder that cannot be created. The folder
  // is taken as given: it must end with "/" for the state to lie inside it.
  HRESULT put_AppendMode(const CString& stateFolder, const CString& stateName, int final) override;
  HRESULT put_PersistDecimator(int persist) override;
  HRESULT ConnectProgress(IProgressSink* sink) override;
  HRESULT DeleteDecimatorPersistance() override;

  // IQrdConverter text slots; an empty text gives 1 and changes nothing.
  HRESULT put_AntennaName(const CString& text) override;
  HRESULT put_AntennaSerialNumber(const CString& text) override;
  HRESULT put_AgencyName(const CString& text) override;
  HRESULT put_Observer(const CString& text) override;
  HRESULT put_RunBy(const CString& text) override;

  // IRinexConverter: plain setters.
  HRESULT put_Comments(IRinexCommentContainer* comments) override;
  HRESULT put_Kinematic(int kinematic) override;
  HRESULT put_SNRValues(int snr) override;
  HRESULT put_MarkerName(const CString& text) override;
  HRESULT put_MarkerNumber(const CString& text) override;
  HRESULT put_TargetFileTypes(std::uint32_t types) override;
  HRESULT put_FileNameCreation(RinexFileNameCreationType creation) override;
  HRESULT put_FileNameSiteCode(RinexFileNameSiteCodeType siteCode) override;
  HRESULT put_MeteoModel(const CString& text) override;
  HRESULT put_MeteoType(const CString& text) override;
  HRESULT put_AuxModel(const CString& text) override;
  HRESULT put_AuxType(const CString& text) override;

  // Scan pass, names, headers and reading pass over the sources added (see Qrd2RinexConvert.cpp).
  // 0 when done, 1 when the progress sink asked to stop for existing targets (nothing is
  // written then), E_FAIL with the error text set.
  HRESULT Convert(const CString& targetFolder, IConvertedFiles* produced, const CString& tempFolder) override;

  // The slots after the shared ones.
  virtual void SetFixedComment(CRinexComment& comment) = 0;
  virtual void SetWaveLength() = 0;
  // The derived converter's reader as after construction, bound again (BindReader): every
  // conversion scans and reads with a reader that remembers nothing of an earlier one.
  virtual void RenewReader() = 0;

  // The state file of append mode ("<folder><name>.M2R"); empty without append mode.
  const CString& StatePath() const { return statePath_; }
  // The decimator's state lies beside the conversion state under the state name
  // ("<folder><name>.dmr"), so unrelated conversions never share loss-of-lock marks; without
  // append mode there is none and every conversion starts a fresh decimator.
  const CString& DecimatorStatePath() const { return decimatorPath_; }
  std::uint32_t Decimation() const { return decimation_; }
  std::uint32_t TargetFileTypes() const { return targetFileTypes_; }
  int FinalAppend() const { return finalAppend_; }

 protected:
  // 1 when the epoch lies inside the time window. At or after its end, with stopAtEnd, the
  // reader is also told to pass over the remaining observations.
  int IsValidRecord(std::uint32_t week, std::uint32_t ms, int stopAtEnd);
  // IsValidRecord (stopping at the end), then the decimator; an epoch that passes both gets
  // the loss-of-lock marks of the epochs dropped before it.
  int IsValidObs(std::uint32_t week, std::uint32_t ms, IObsLossOfLock& epoch);
  // The antenna height (vertical, or slant reduced) as the site's antenna delta; the track's
  // antenna type and serial number where the site has none (set values win).
  void SetAntenna(CGPSSite& site, const CQrdTrack* track) const;
  // The marker name (the one set, else the track's point id) and the point as WGS 84 X, Y, Z
  // with its ellipsoidal height.
  void SetPoint(CRinexHeader& header, const CQrdTrack* track) const;

  // Called for every observation epoch that passed IsValidObs, with its static bit: a change
  // between static and kinematic data (or the kinematic switch, once) becomes an event header
  // with its comment line; the epoch's own flag becomes 0.
  void SetEpochFlag(std::int32_t isStatic);
  // A settings record started track (the reader routes them): before the first epoch it becomes
  // the current track (the latest wins); after it, a track with changes becomes an
  // epoch-flag-4 header at its start and is never taken into the main header.
  void WriteTrack(const CQrdTrack* track) override;
  // Hands an ephemeris to the navigation file when that is selected, the satellite is healthy
  // and the filter has not seen the ephemeris (in this run or, through the state, an earlier one).
  void WriteEphemeris(CQrdNavigationBase& ephemeris);
  // The epoch's time as the header's first (once) and last observation.
  void NoteObservationTime(std::uint32_t week, std::uint32_t ms);

  // The steps the sinks of both generations share. BeginEpoch: false when no observation
  // file is written or the epoch is outside the window or decimated away; else a progress
  // step, the header's times and an empty epoch.
  bool BeginEpoch(std::uint32_t week, std::uint32_t ms, IObsLossOfLock& view);
  // The satellite's channel in the epoch gets the value, counted for the header.
  void StoreValue(std::int32_t prn, ObservationType type, double value, std::int32_t lossOfLock = -1,
                  std::int32_t strength = -1);
  // The satellite's channel in the epoch, even when no value follows.
  void TouchChannel(std::int32_t prn);
  // Epoch flags of static and kinematic data, the time, and the epoch to the writer.
  void EndEpoch(std::int32_t isStatic, std::uint32_t week, std::uint32_t ms);
  // The ionosphere and UTC parameters of the navigation message (bytes 12 to 32 of the
  // record) and the leap seconds.
  void TakeIonoUtc(const QrdImage& record);
  // The receiver of the first system record (while the header has no marker number).
  void TakeSystem(const CString& siteCode, std::uint32_t serialNumber, long receiverType, const CString& version);
  // One sensor epoch to the meteorological or auxiliary file, its description text kept
  // from the first record that has one.
  void WriteSensor(TargetFileType type, std::uint32_t week, std::uint32_t ms, const double* values[3],
                   const CString& text);
  // The base name of the RINEX files ("ssssdddh[mm].yy") from the scan's site code (made safe
  // for a file name) and its first and last epoch; the start of the time window when one is set.
  CString MakeBaseName(const CString& siteCode, std::uint32_t firstWeek, std::uint32_t firstMs,
                       std::uint32_t lastWeek, std::uint32_t lastMs) const;
  // With a progress sink, when the target folder holds files of the base name and the sink
  // asks to stop: true (the conversion then ends, answering 1, with nothing written).
  bool StoppedForExistingTargets(const CString& targetFolder, const CString& baseName);
  // The writer the records go to.
  virtual IRinexWrite& Writer() { return writer_; }
  // The derived converter's own reader, seen as reader and as scan (never shared by copies).
  void BindReader(CQrdReadBase* reader) {
    reader_ = reader;
    scan_ = reader;
    currentTrack_ = nullptr;
    reader->SetTrackTarget(this);
  }
  // Progress step of the sinks for each observation epoch they take.
  void StepProgress() { progress_.OnObservationRecord(progressSink_); }

  const CQrdTrack* currentTrack_ = nullptr;
  CRinexWrite writer_;
  // The program, antenna, agency, observer and run-by texts the setters gave: the header and
  // the site of every conversion start from these.
  CRinexHeader configuredHeader_;
  CGPSSite configuredSite_;
  // The reader of the conversion pass and its scan; owned by the derived converter.
  IQrdRead* reader_ = nullptr;
  IQrdScan* scan_ = nullptr;
  // The current track of an earlier run, restored from the state.
  CQrdTrack restoredTrack_;
  CRinexHeader header_;
  CGPSSite site_;
  CExtSensor meteoSensor_;
  CExtSensor auxSensor_;
  CObservation epoch_;
  CObservationOptionalData observationData_;
  CNavigationOptionalData navigationData_;
  CEphemerisFilter ephemerides_;
  CObservationDecimatorPersist decimator_;
  CStaticStateTracker staticState_;
  CConverterProgress progress_;

  RinexFileNameCreationType fileNameCreation_ = RinexFileNameAutomatic;
  RinexFileNameSiteCodeType fileNameSiteCode_ = RinexSiteCodeLower;
  int kinematic_ = 0;
  // The kinematic switch of the conversion running: put_Kinematic's value at its start,
  // cleared by the first epoch it forced.
  int kinematicPending_ = 0;
  int signalStrength_ = 0;
  int firstEpochWritten_ = 0;
  int finalAppend_ = 0;
  int persistDecimator_ = 1;
  CString statePath_;
  CString decimatorPath_;
  std::uint32_t targetFileTypes_ = 0;
  std::uint32_t decimation_ = 1;
  IProgressSink* progressSink_ = nullptr;
  IRinexCommentContainer* comments_ = nullptr;
  CString markerName_;
  CString markerNumber_;
  std::int32_t l1WaveLengthFactor_ = -1;
  std::int32_t l2WaveLengthFactor_ = -1;
  CString meteoSensorText_;
  CString auxSensorText_;
  CString meteoModel_;
  CString meteoType_;
  CString auxModel_;
  CString auxType_;

 private:
  struct Run;
  // Steps of Convert.
  // Without a state to continue, a second conversion converts the sources again to the same
  // files: the reader, the model objects and their counts, the ephemeris filter, the epoch
  // state and the current track begin as after construction (the settings stay). A state
  // file continues an earlier run from there (ContinueEarlierRun).
  void StartClean();
  HRESULT PrepareFolders(Run& run);
  void ContinueEarlierRun(Run& run);
  HRESULT ScanSources(Run& run);
  void ChooseObservationTypes();
  HRESULT ReadSources(Run& run);
  void FinishHeaders();
  void WriteHeaders();
  CRinexConversionState CurrentState(std::uint32_t scanBits);
  HRESULT Fail(const CString& text);
};
