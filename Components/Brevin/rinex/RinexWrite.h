#pragma once
// Writes the RINEX 2.10 files of one conversion: observation, meteorological, navigation
// and auxiliary (tilt sensor) files. Each target file is written as a header part and a body
// part (".rtp" in the temporary folder) so that the header can be written last, when counts
// and the last epoch are known, and a later conversion can continue the same body. Without a
// temporary folder, Start and IsExistingFile both take the user's kept temporary folder.
// Bodies are named after the base name, so from Start to End a conversion holds a lock on
// them (in the user's run-time folder): a second conversion of the same name into the same
// body folder, in this process or another, waits at Start until the first has ended instead
// of writing into its bodies.
// Call order: Start, headers and records of any type in any order, End.

#include "Components/Basics/WinTypes.h"
#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/rinex/ExtSensor.h"
#include "Components/Brevin/rinex/GPSSite.h"
#include "Components/Brevin/rinex/Navigation.h"
#include "Components/Brevin/rinex/NavigationOptionalData.h"
#include "Components/Brevin/rinex/Observation.h"
#include "Components/Brevin/rinex/ObservationOptionalData.h"
#include "Components/Brevin/rinex/RinexCommentContainer.h"
#include "Components/Brevin/rinex/RinexHeader.h"
#include "Components/Brevin/rinex/StatusCodes.h"

#include "platform/fs/FileFromText.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/ReplaceRules.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IRinexWrite {
 public:
  virtual ~IRinexWrite() = default;
  virtual HRESULT Start(const CString& temporaryFolder, const CString& targetFolder, const CString& baseName,
                        int newBody, IRinexCommentContainer* comments, IRinexCommentContainer* fixedComments) = 0;
  virtual HRESULT End(IConvertedFiles* producedFiles, int deleteBody) = 0;
  virtual HRESULT IsExistingFile(const CString& temporaryFolder, const CString& targetFolder,
                                 const CString& baseName, TargetFileType type, int* exists) = 0;
  virtual HRESULT WriteIntermediateObservationHeader(IRinexHeader* header, std::uint32_t headerMask, IGPSSite* site,
                                                     std::uint32_t siteMask, IObservationOptionalData* optional,
                                                     std::uint32_t optionalMask, IRinexComment* comment,
                                                     EpochFlagType flag, std::uint32_t week,
                                                     std::uint32_t milliseconds) = 0;
  virtual HRESULT WriteObservationHeader(IRinexHeader* header, IGPSSite* site, IObservationOptionalData* optional) = 0;
  virtual HRESULT WriteObservation(IObservation* epoch, IGPSSite* site) = 0;
  virtual HRESULT WriteNavigationHeader(IRinexHeader* header, INavigationOptionalData* optional) = 0;
  virtual HRESULT WriteNavigation(INavigation* ephemeris) = 0;
  virtual HRESULT WriteMeteoHeader(IRinexHeader* header, IExtSensor* sensor) = 0;
  virtual HRESULT WriteMeteo(IExtSensorMeas* measurement, IExtSensor* sensor) = 0;
  virtual HRESULT WriteAuxHeader(IRinexHeader* header, IExtSensor* sensor) = 0;
  virtual HRESULT WriteAux(IExtSensorMeas* measurement, IExtSensor* sensor) = 0;
};

class CRinexWrite : public IRinexWrite {
 public:
  class CBlocksFile;

  CRinexWrite();
  // Copies the settings of a conversion; a copy holds no open target file.
  CRinexWrite(const CRinexWrite& other);
  CRinexWrite& operator=(const CRinexWrite& other);
  // Closes what is still open as End does without a produced-file list.
  ~CRinexWrite() override;

  HRESULT Start(const CString& temporaryFolder, const CString& targetFolder, const CString& baseName, int newBody,
                IRinexCommentContainer* comments, IRinexCommentContainer* fixedComments) override;
  // What Start asks while it waits for another conversion of the same name: true gives up
  // (the conversion's Cancel). A copy does not take it.
  void SetCancelCheck(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }
  // The files the conversion reads: a target that is one of them (by device and inode) is
  // refused. A copy takes them.
  void SetSourceFiles(platform::fs::SourceFiles sources) { sources_ = std::move(sources); }
  HRESULT End(IConvertedFiles* producedFiles, int deleteBody) override;
  HRESULT IsExistingFile(const CString& temporaryFolder, const CString& targetFolder, const CString& baseName,
                         TargetFileType type, int* exists) override;
  HRESULT WriteIntermediateObservationHeader(IRinexHeader* header, std::uint32_t headerMask, IGPSSite* site,
                                             std::uint32_t siteMask, IObservationOptionalData* optional,
                                             std::uint32_t optionalMask, IRinexComment* comment, EpochFlagType flag,
                                             std::uint32_t week, std::uint32_t milliseconds) override;
  HRESULT WriteObservationHeader(IRinexHeader* header, IGPSSite* site, IObservationOptionalData* optional) override;
  HRESULT WriteObservation(IObservation* epoch, IGPSSite* site) override;
  HRESULT WriteNavigationHeader(IRinexHeader* header, INavigationOptionalData* optional) override;
  HRESULT WriteNavigation(INavigation* ephemeris) override;
  HRESULT WriteMeteoHeader(IRinexHeader* header, IExtSensor* sensor) override;
  HRESULT WriteMeteo(IExtSensorMeas* measurement, IExtSensor* sensor) override;
  HRESULT WriteAuxHeader(IRinexHeader* header, IExtSensor* sensor) override;
  HRESULT WriteAux(IExtSensorMeas* measurement, IExtSensor* sensor) override;

  // Gives up the conversion since Start (its records are incomplete): no target is replaced,
  // continued bodies go back to their length at Start and new ones are removed; the error
  // text tells when a body could not be cut back.
  void Abandon();

  virtual HRESULT get_Error(CString& error);
  virtual HRESULT get_Warning(CString& warning);

 private:
  static constexpr int kTargetTypes = 4;
  using Line = std::string;

  CBlocksFile* CreateTargetObs(TargetFileType type);
  static bool GetFileName(const CString& folder, const CString& baseName, TargetFileType type, bool body,
                          CString& name);
  static char GetFileTypeChar(TargetFileType type);
  CString GetFileError() const;
  void Cleanup();
  // Puts the conversion's files in place together; what failed, empty when nothing did.
  CString closeTargets(IConvertedFiles* producedFiles, bool deleteBody);

  const std::vector<ObservationType>& GetObservationTypes(IGPSSite* site);
  const std::vector<std::int32_t>& GetTypes(TargetFileType type, IExtSensor* sensor);
  static char GetSatelliteSystem(IGPSSite* site);

  void AddComment(TargetFileType type, CBlocksFile* file);
  void WriteComment(IRinexComment* comment, CBlocksFile* file);
  static void appendCommentTexts(IRinexComment* comment, Line& out);
  void copyCommentFile(const CString& path, Line& out, bool& stop);

  HRESULT WriteObservationHeaderImpl(IRinexHeader* header, IGPSSite* site, IObservationOptionalData* optional);
  HRESULT writeSensorHeader(TargetFileType type, IRinexHeader* header, IExtSensor* sensor);
  HRESULT writeSensorRecord(TargetFileType type, IExtSensorMeas* measurement, IExtSensor* sensor);

  static void WriteVersionType(Line& out, const char* fileType, char systemLetter);
  static void WritePgmRunByDate(IRinexHeader* header, Line& out);
  static void WriteMarkerName(IRinexHeader* header, Line& out);
  static void WriteMarkerNumber(IRinexHeader* header, Line& out);
  static void WriteObserverAgency(IRinexHeader* header, Line& out);
  static void WriteReceiverData(IGPSSite* site, Line& out);
  static void WriteAntennaType(IGPSSite* site, Line& out);
  static void WritePosition(IRinexHeader* header, Line& out);
  static void WriteAntennaDelta(IGPSSite* site, Line& out);
  static void WriteWaveLengthFactor(IGPSSite* site, Line& out);
  static void WriteInterval(IObservationOptionalData* optional, Line& out);
  void writeObservationTypes(Line& out) const;
  static void writeObservationTime(IRinexHeader* header, bool first, Line& out);
  void writeSatelliteCounts(IObservationOptionalData* optional, char systemLetter, Line& out) const;
  void writeSensorTypes(TargetFileType type, IExtSensor* sensor, IRinexHeader* header, Line& out);

  IRinexCommentContainer* comments_ = nullptr;
  IRinexCommentContainer* fixedComments_ = nullptr;
  int newBody_ = 0;
  std::array<std::unique_ptr<CBlocksFile>, kTargetTypes> targets_;
  CString targetFolder_;
  CString baseName_;
  CString temporaryFolder_;
  std::unique_ptr<platform::fs::FileLock> bodyLock_;
  std::function<bool()> cancelled_;
  platform::fs::SourceFiles sources_ = platform::fs::readsNothing();
  // The folders the names of this conversion's files were matched in, listed once each.
  platform::fs::FolderListings listings_;
  std::vector<ObservationType> observationTypes_;
  std::vector<std::int32_t> meteoTypes_;
  std::vector<std::int32_t> auxTypes_;
  CString error_;
  CString warning_;
};
