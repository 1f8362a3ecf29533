#pragma once
// The server's two dual interfaces and the enumerations its clients pass. Members follow
// IDispatch's in this order; each one's DISPID is its position (1 first).

#include "platform/com/Dispatch.h"

#include <cstdint>

namespace ostrel {

// "Comment types"
enum CommentType : std::int32_t {
  ctCommonComment = 0,
  ctObservationComment = 1,
  ctMeteoComment = 2,
  ctNavigationComment = 3,
  ctAuxComment = 4,
};

// "Rinex File Name Creation types"
enum FileNameCreationType : std::int32_t { fctAuto = 0, fctLong = 1, fctShort = 2 };

// "Target file types; can be multiple"
enum TargetFileTypeFlag : std::int32_t { ftfObservation = 1, ftfMeteo = 2, ftfNavigation = 4, ftfAux = 8 };

// "Observation types"
enum ObservationTypeFlag : std::int32_t {
  otfC1 = 1, otfP1 = 2, otfL1 = 4, otfD1 = 8, otfT1 = 16, otfS1 = 32,
  otfP2 = 64, otfL2 = 128, otfD2 = 256, otfT2 = 512, otfS2 = 1024,
};

// "DISPIDs of IQrd2Rnx"
enum DISPID_IQrd2Rnx : DISPID {
  DISPID_IQrd2Rnx_Convert = 1,
  DISPID_IQrd2Rnx_AddSourceFile,
  DISPID_IQrd2Rnx_AddComment,
  DISPID_IQrd2Rnx_SetStartTime,
  DISPID_IQrd2Rnx_SetEndTime,
  DISPID_IQrd2Rnx_CreatedRinexFile,
  DISPID_IQrd2Rnx_Decimation,
  DISPID_IQrd2Rnx_ForceKinematic,
  DISPID_IQrd2Rnx_ObservationTypes,
  DISPID_IQrd2Rnx_TargetFileTypes,
  DISPID_IQrd2Rnx_FileNameCreation,
  DISPID_IQrd2Rnx_ProgramVersion,
  DISPID_IQrd2Rnx_AntennaName,
  DISPID_IQrd2Rnx_AntennaSerialNumber,
  DISPID_IQrd2Rnx_AgencyName,
  DISPID_IQrd2Rnx_Observer,
  DISPID_IQrd2Rnx_RunBy,
  DISPID_IQrd2Rnx_MeteoModel,
  DISPID_IQrd2Rnx_MeteoType,
  DISPID_IQrd2Rnx_AuxModel,
  DISPID_IQrd2Rnx_AuxType,
};

// "DISPIDs of IRnx2CompactRnx"
enum DISPID_IRnx2CompactRnx : DISPID {
  DISPID_IRnx2CompactRnx_Convert = 1,
  DISPID_IRnx2CompactRnx_SourceFile,
  DISPID_IRnx2CompactRnx_ProgramVersion,
  DISPID_IRnx2CompactRnx_CreatedCompactRinexFile,
};

}  // namespace ostrel

// Raw receiver files of either generation to RINEX files.
class IQrd2Rnx : public IDispatch {
 public:
  virtual HRESULT Convert(BSTR targetPath) = 0;
  virtual HRESULT AddSourceFile(BSTR sourceFile) = 0;
  virtual HRESULT AddComment(ostrel::CommentType type, BSTR comment) = 0;
  virtual HRESULT SetStartTime(std::int32_t gpsWeek, std::int32_t gpsMsecs) = 0;
  virtual HRESULT SetEndTime(std::int32_t gpsWeek, std::int32_t gpsMsecs) = 0;
  virtual HRESULT get_CreatedRinexFile(std::int32_t fileTypeFlag, BSTR* value) = 0;
  virtual HRESULT put_Decimation(std::int32_t value) = 0;
  virtual HRESULT put_ForceKinematic(VARIANT_BOOL value) = 0;
  virtual HRESULT put_ObservationTypes(std::int32_t value) = 0;
  virtual HRESULT put_TargetFileTypes(std::int32_t value) = 0;
  virtual HRESULT put_FileNameCreation(ostrel::FileNameCreationType value) = 0;
  virtual HRESULT put_ProgramVersion(BSTR value) = 0;
  virtual HRESULT put_AntennaName(BSTR value) = 0;
  virtual HRESULT put_AntennaSerialNumber(BSTR value) = 0;
  virtual HRESULT put_AgencyName(BSTR value) = 0;
  virtual HRESULT put_Observer(BSTR value) = 0;
  virtual HRESULT put_RunBy(BSTR value) = 0;
  virtual HRESULT put_MeteoModel(BSTR value) = 0;
  virtual HRESULT put_MeteoType(BSTR value) = 0;
  virtual HRESULT put_AuxModel(BSTR value) = 0;
  virtual HRESULT put_AuxType(BSTR value) = 0;

 protected:
  ~IQrd2Rnx() = default;
};

// A RINEX observation file to a Compact RINEX file.
class IRnx2CompactRnx : public IDispatch {
 public:
  virtual HRESULT Convert(BSTR targetPath) = 0;
  virtual HRESULT put_SourceFile(BSTR value) = 0;
  virtual HRESULT put_ProgramVersion(BSTR value) = 0;
  virtual HRESULT get_CreatedCompactRinexFile(BSTR* value) = 0;

 protected:
  ~IRnx2CompactRnx() = default;
};
