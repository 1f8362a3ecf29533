#pragma once
// The quality-control conversion driver both raw generations share: it scans the sources,
// reads them through the record sink of the derived converter, cuts the data into report
// periods at the tracks with changes, runs one engine period per track stretch and writes the
// report of each report period (QCReport.cpp). In append mode a report period runs over several
// calls, its state kept in "<folder><name>.M2Q" (QCConversionState).

#include "Components/Brevin/qc/QCAccumulatedStatistics.h"
#include "Components/Brevin/qc/QCLimits.h"
#include "Components/Brevin/qc/QCNavigationLists.h"
#include "Components/Brevin/qc/QCReportCommonData.h"
#include "Components/Brevin/qc/QCReportSet.h"
#include "Components/Brevin/raw/Brevin.h"
#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/raw/ConverterProgress.h"
#include "Components/Brevin/raw/EphemerisFilter.h"
#include "Components/Brevin/raw/QrdConverter.h"
#include "Components/Brevin/raw/QrdReadBase.h"
#include "maker/stqc100/StrivoQC.h"

#include <cstdint>
#include <limits>
#include <string>

// The slots of the quality-control settings; the order is part of the interface.
class IQCConverter {
 public:
  virtual ~IQCConverter() = default;
  virtual HRESULT put_ElevationCutoff(double degrees) = 0;
  virtual HRESULT put_Thresholds(IQCLimits* limits) = 0;
  virtual HRESULT get_ExeededValues(IQCLimits* limits) = 0;
  virtual HRESULT put_IncludeQrdCondition(int include) = 0;
  virtual HRESULT put_IncludeSensorCondition(int include) = 0;
  virtual HRESULT put_ExpectedLoggingRate(std::uint32_t ms) = 0;
};

class CQrd2QCBase : public CBrevin, public CQrdConverter, public IQCConverter, public IQrdTrackTarget {
 public:
  CQrd2QCBase();
  // A copy shares the engine; the derived converter binds a reader of its own.
  CQrd2QCBase(const CQrd2QCBase& other) = default;
  CQrd2QCBase& operator=(const CQrd2QCBase& other);
  ~CQrd2QCBase() override;

  // CBrevin slots.
  HRESULT Convert(const CString& targetFolder, IConvertedFiles* produced, const CString& tempFolder) override;
  HRESULT put_ProgramVersion(const CString& text) override;
  HRESULT put_Decimation(std::uint32_t ms) override;
  // E_INVALIDARG for an empty folder or name or a folder that cannot be created; the folder is
  // used as given (it must end with "/" for the state to lie inside it).
  HRESULT put_AppendMode(const CString& stateFolder, const CString& stateName, int final) override;
  HRESULT put_PersistDecimator(int persist) override;
  HRESULT get_Statistic(double* value) override;
  HRESULT ConnectProgress(IProgressSink* sink) override;
  HRESULT DeleteDecimatorPersistance() override;
  // The two receiver-specific report sections, supplied by the derived converter.
  virtual int GetReportSensorCondition(CString& text) = 0;
  virtual int GetReportQrdCondition(CString& text) = 0;

  // CQrdConverter text slots.
  HRESULT put_AntennaName(const CString& text) override;
  HRESULT put_AntennaSerialNumber(const CString& text) override;
  HRESULT put_AgencyName(const CString& text) override;
  HRESULT put_Observer(const CString& text) override;
  HRESULT put_RunBy(const CString& text) override;

  // IQCConverter.
  HRESULT put_ElevationCutoff(double degrees) override;
  HRESULT put_Thresholds(IQCLimits* limits) override;
  HRESULT get_ExeededValues(IQCLimits* limits) override;
  HRESULT put_IncludeQrdCondition(int include) override;
  HRESULT put_IncludeSensorCondition(int include) override;
  HRESULT put_ExpectedLoggingRate(std::uint32_t ms) override;

  const CString& StatePath() const { return statePath_; }

  // The angle as "N 52 deg 11' 07.24\"" (latitude flag set) or "E ..." text.
  static void Rad2DMSAsString(double radians, int latitude, CString& text);
  // The index 0 to 4 of the voltage level text (string 1002 + index) of a voltage code.
  static std::uint8_t GetVoltLevelIndex(std::int8_t code);
  // The sum of the nine observation counts, and that over satellites 1 to 32 that are present.
  static unsigned long GetObservationStatSum(const PQX_OBSERVATION_STAT& stat);
  static unsigned long GetObservationSvStatSum(const PQX_OBSERVATION_SVSTAT& stat);

 protected:
  // The settings record's track (the reader routes them): the first of a call opens an engine
  // period, one with changes closes the running report period (its report is written) and
  // opens a new one.
  void WriteTrack(const CQrdTrack* track) override;
  // Whether the epoch lies in the time window; one at or after its end cancels the reading
  // when cancelWhenLater is set.
  int IsValidRecord(unsigned long week, unsigned long ms, int cancelWhenLater);
  int OpenQC(const CQrdTrack* track);
  int CloseQC(const CQrdTrack* track);
  void ResetPreviousData();
  int CalcAntennaHeight(const CQrdTrack* track, double& height);
  void ClearEphAlmanac();
  // The report of the ending period (QCReport.cpp), staged until the conversion ends; 0 when
  // none was made.
  int WriteQCFile(const CQrdTrack* track);
  // At the conversion's end: every staged report in place, or, after any failure, none (the
  // old reports kept, none listed as produced, the error naming each refused report); after
  // a track the engine refused, the reports of the periods before it, listed.
  void PlaceReports();
  // The report period as the report set names its owner: "the period from <report start>".
  CString ReportPeriodName() const;
  // The name of the period that starts at week and ms, as its report's claim knows it.
  static CString PeriodName(std::uint32_t week, std::uint32_t ms);

  // The steps of an observation record both sinks share: the window, progress, the last
  // observation time, and the epoch to the engine. An epoch before any settings record handed
  // its track (a file whose first track begins with a logging-rate record, which the older
  // reader hands on without its track) opens the engine period with the scan's track of the epoch.
  bool BeginObservation(std::uint32_t week, std::uint32_t ms);
  void AddEpoch(const PQX_EPOCH& epoch);
  // The derived converter's own reader, seen as reader and as scan (never shared by copies).
  void BindReader(CQrdReadBase* reader) {
    reader_ = reader;
    scanner_ = reader;
    currentTrack_ = nullptr;
    reader->SetTrackTarget(this);
  }
  // The derived converter's reader (and its sink's own values) as after construction, bound
  // again (BindReader): every call scans and reads with a reader that remembers nothing of an
  // earlier one.
  virtual void RenewReader() = 0;
  // The raw-file condition section: good and bad counts of the reader for the 16 record types
  // of the template's rows (0: no statistics).
  int FillQrdCondition(const unsigned long (&types)[16], CString& text);
  // The sensor condition's threshold checks: a temperature above, a power or free-memory
  // ratio below their limits go into the exceeded values.
  void CheckTemperature(long temperature);
  void CheckPower(double power);
  void CheckMemory(std::uint32_t used, std::uint32_t free);
  // The observer and agency from raw texts, each only while it is empty.
  void TakeObserverAndAgency(const CString& observer, const CString& agency);
  // The receiver text and site name of a system record; a single-frequency receiver loses
  // the L2, P2 and D2 bits of the mask.
  void TakeSystem(const CString& receiverText, const CString& siteName, bool singleFrequency);
  // An ephemeris the filter has not seen goes to the engine's list.
  bool IsNewEphemeris(std::uint8_t satellite, std::uint16_t week, std::uint32_t toe);
  // A template of the library's resources as text; false when it cannot be loaded.
  static bool LoadTemplate(unsigned id, std::string& text);
  // The voltage level text of string 1002 + index.
  static CString VoltLevelText(std::uint8_t index);

  IQrdRead* reader_ = nullptr;
  IQrdScan* scanner_ = nullptr;
  const CQrdTrack* currentTrack_ = nullptr;
  // The current track of an earlier call, restored from the state.
  CQrdTrack restoredTrack_;
  IProgressSink* progressSink_ = nullptr;
  CConverterProgress progress_;
  CPqxIPtrSmart engine_;
  int periodOpen_ = 0;
  int includeQrdCondition_ = 1;
  int includeSensorCondition_ = 1;
  int finalRun_ = 0;
  CString statePath_;
  CString targetFolder_;
  CString reportPath_;
  std::uint32_t lastObsWeek_ = 0;
  std::uint32_t lastObsMs_ = 0;
  std::uint32_t expectedLoggingRate_ = 1000;
  std::uint32_t firstSourceOfPeriod_ = 0;
  std::uint32_t sourcesDone_ = 0;
  std::uint32_t periodStartWeek_ = 0;
  std::uint32_t periodStartMs_ = 0;
  std::uint16_t observationMask_ = 0;
  // The end of this call's window is the last observation plus 1 ms (the caller set none).
  bool endFromData_ = false;
  CString programVersion_;
  // The texts put_AgencyName and put_Observer gave; each call's agency and observer start
  // from them and the raw data fills what they leave empty.
  CString configuredAgency_;
  CString configuredObserver_;
  CString agency_;
  CString observer_;
  CString receiverText_;
  CString siteName_;
  double elevationCutoff_ = std::numeric_limits<double>::quiet_NaN();
  QCReportCommonData common_;
  CQCLimits thresholds_;
  CQCLimits exceeded_;
  CConvertedFiles produced_;
  CEphemerisFilter ephemerisFilter_;
  QCEphemerisList ephemerides_;
  QCAlmanacList almanacs_;
  QCAccumulatedStatistics statistics_;
  // The reason the last report could not be written (1013 with the file), empty when none failed.
  CString reportFailure_;
  // The engine refused a track (text 1015): the conversion fails, naming it, but keeps the
  // reports of the periods before it.
  bool trackRefused_ = false;
  QCReportSet reports_;

 private:
  struct Run;
  // Without a state to resume, a second call converts the sources again to the same reports:
  // the reader, the report path, the report period and its statistics, the ephemeris filter
  // and lists, the texts from the raw data and the exceeded values begin as after construction
  // (the settings stay). A state file resumes an earlier call from there (Resume).
  void StartClean();
  HRESULT Fail(const CString& text);
  HRESULT PrepareFolder(const CString& targetFolder);
  void BuildObservationMask();
  void Resume(Run& run);
  HRESULT ScanSources(Run& run);
  void WidenTimeWindow();
  HRESULT ReadSources(Run& run);
  void WriteState();
  void CheckDiskSpace();

  double PeriodHours() const;

 protected:
  // Report sections (QCReport.cpp).
  void LoadCommonRepData(const PQX_OBSERVATION_STAT& actual);
  int GetReportMetaData(const CQrdTrack* track, CString& metaData, CString& summary);
  int GetReportThresholds(CString& text);
  int GetReportObservationInfo(CString& text);
  int GetReportExpectedAndActualObservation(CString& text);
  int GetReportObservationSummary(CString& text);
  int GetReportSatelliteTrackingSummary(CString& text);
  int GetReportLossOfLockSummary(CString& text);
  int GetReportSatelliteInfo(CString& text);
  CString InputFileList() const;
};
