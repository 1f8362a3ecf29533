#pragma once
// The objects of the classes Qrd2Rnx (older raw files) and Qrd42Rnx (newer ones): IQrd2Rnx
// over a raw-to-RINEX converter of the converter library, with the list of files it produced
// and five comment collections that stay for every conversion of the object.

#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/raw/Qrd2RinexBase.h"
#include "Components/Brevin/rinex/RinexComment.h"
#include "Tools/Ostrel/OstrelInterfaces.h"
#include "Tools/Ostrel/ServerObject.h"

#include <memory>

namespace ostrel {

class RawToRinexObject final : public ServerObject<IQrd2Rnx> {
 public:
  RawToRinexObject(IUnknown* outer, platform::com::ModuleLock& module, std::unique_ptr<CQrd2RinexBase> converter);
  ~RawToRinexObject() override = default;

  // The class objects' creators: older (Qrd2Rnx) and newer (Qrd42Rnx) raw files.
  static IUnknown* createOlder(IUnknown* outer, platform::com::ModuleLock& module);
  static IUnknown* createNewer(IUnknown* outer, platform::com::ModuleLock& module);

  HRESULT Convert(BSTR targetPath) override;
  HRESULT AddSourceFile(BSTR sourceFile) override;
  HRESULT AddComment(CommentType type, BSTR comment) override;
  HRESULT SetStartTime(std::int32_t gpsWeek, std::int32_t gpsMsecs) override;
  HRESULT SetEndTime(std::int32_t gpsWeek, std::int32_t gpsMsecs) override;
  HRESULT get_CreatedRinexFile(std::int32_t fileTypeFlag, BSTR* value) override;
  HRESULT put_Decimation(std::int32_t value) override;
  HRESULT put_ForceKinematic(VARIANT_BOOL value) override;
  HRESULT put_ObservationTypes(std::int32_t value) override;
  HRESULT put_TargetFileTypes(std::int32_t value) override;
  HRESULT put_FileNameCreation(FileNameCreationType value) override;
  HRESULT put_ProgramVersion(BSTR value) override;
  HRESULT put_AntennaName(BSTR value) override;
  HRESULT put_AntennaSerialNumber(BSTR value) override;
  HRESULT put_AgencyName(BSTR value) override;
  HRESULT put_Observer(BSTR value) override;
  HRESULT put_RunBy(BSTR value) override;
  HRESULT put_MeteoModel(BSTR value) override;
  HRESULT put_MeteoType(BSTR value) override;
  HRESULT put_AuxModel(BSTR value) override;
  HRESULT put_AuxType(BSTR value) override;

 protected:
  const platform::com::DispatchTable& members() const override;
  ITypeInfo& typeInformation() const override;
  HRESULT call(DISPID member, VARIANT* arguments, VARIANT* result) override;

 private:
  // The converter through its three bases, as the converter library offers them.
  IConverter& converter() { return *converter_; }
  IQrdConverter& rawSettings() { return *converter_; }
  IRinexConverter& rinexSettings() { return *converter_; }

  // Engine text of value to setter; E_INVALIDARG for text code page 936 cannot hold.
  template <class Setter>
  HRESULT putText(BSTR value, Setter setter);

  std::unique_ptr<CQrd2RinexBase> converter_;
  CConvertedFiles produced_;
  // By CommentType: common, observation, meteo, navigation, aux.
  CRinexComment comments_[5];
};

}  // namespace ostrel
