#pragma once
// The interfaces the COM server drives the converters through. Their operations are called by
// slot, so the order of the virtual operations below is part of the contract: never reorder,
// insert or remove one.

#include "Components/Basics/WinTypes.h"
#include "Components/Brevin/rinex/ObservationTypes.h"
#include "Components/Brevin/rinex/StatusCodes.h"

#include <cstdint>

class IConvertedFiles;
class IRinexCommentContainer;

// Bits of the target file types a RINEX conversion writes.
enum TargetFileTypeFlag : std::uint32_t {
  TargetFileObservation = 0x01,
  TargetFileMeteo = 0x02,
  TargetFileNavigation = 0x04,
  TargetFileAux = 0x08,
};

// 0 automatic; 1 hourly with minutes, 2 hourly, 3 daily.
enum RinexFileNameCreationType : std::int32_t {
  RinexFileNameAutomatic = 0,
  RinexFileNameWithMinutes = 1,
  RinexFileNameHourly = 2,
  RinexFileNameDaily = 3,
};

// Letter case of the site code in a file name: 1 unchanged, 2 upper, 3 lower.
enum RinexFileNameSiteCodeType : std::int32_t {
  RinexSiteCodeUnchanged = 1,
  RinexSiteCodeUpper = 2,
  RinexSiteCodeLower = 3,
};

// Supplied by the caller; the converter does not own it.
class IProgressSink {
 public:
  virtual ~IProgressSink() = default;
  // Nonzero: the sink wants no progress and is disconnected.
  virtual int StartProgress(std::uint32_t steps) = 0;
  virtual int StepProgress() = 0;
  // Nonzero: the conversion ends at once, writing nothing.
  virtual int OnTargetFilesExist() = 0;
};

class IConverter {
 public:
  virtual ~IConverter() = default;
  virtual HRESULT Convert(const CString& targetFolder, IConvertedFiles* produced, const CString& tempFolder) = 0;
  virtual HRESULT AddSourceFile(const CString& path) = 0;
  virtual HRESULT put_ProgramVersion(const CString& text) = 0;
  virtual HRESULT put_StartTime(std::uint32_t week, std::uint32_t ms) = 0;
  virtual HRESULT put_EndTime(std::uint32_t week, std::uint32_t ms) = 0;
  virtual HRESULT put_Decimation(std::uint32_t ms) = 0;
  virtual HRESULT put_AppendMode(const CString& stateFolder, const CString& stateName, int final) = 0;
  virtual HRESULT put_PersistDecimator(int persist) = 0;
  virtual HRESULT get_Error(CString* text) = 0;
  virtual HRESULT get_Warning(CString* text) = 0;
  virtual HRESULT get_Statistic(double* value) = 0;
  virtual HRESULT ConnectProgress(IProgressSink* sink) = 0;
  virtual HRESULT DeleteDecimatorPersistance() = 0;
};

// The raw-format settings every raw-data converter offers.
class IQrdConverter {
 public:
  virtual ~IQrdConverter() = default;
  virtual HRESULT put_AntennaName(const CString& text) = 0;
  virtual HRESULT put_AntennaSerialNumber(const CString& text) = 0;
  virtual HRESULT put_AgencyName(const CString& text) = 0;
  virtual HRESULT put_Observer(const CString& text) = 0;
  virtual HRESULT put_RunBy(const CString& text) = 0;
  virtual HRESULT AddObservationType(ObservationType type) = 0;
};

class IRinexConverter {
 public:
  virtual ~IRinexConverter() = default;
  virtual HRESULT put_Comments(IRinexCommentContainer* comments) = 0;
  virtual HRESULT put_Kinematic(int kinematic) = 0;
  virtual HRESULT put_SNRValues(int snr) = 0;
  virtual HRESULT put_MarkerName(const CString& text) = 0;
  virtual HRESULT put_MarkerNumber(const CString& text) = 0;
  virtual HRESULT put_TargetFileTypes(std::uint32_t types) = 0;
  virtual HRESULT put_FileNameCreation(RinexFileNameCreationType creation) = 0;
  virtual HRESULT put_FileNameSiteCode(RinexFileNameSiteCodeType siteCode) = 0;
  virtual HRESULT put_MeteoModel(const CString& text) = 0;
  virtual HRESULT put_MeteoType(const CString& text) = 0;
  virtual HRESULT put_AuxModel(const CString& text) = 0;
  virtual HRESULT put_AuxType(const CString& text) = 0;
};
