#pragma once
// The objects of the class Rnx2CompactRnx: IRnx2CompactRnx over the converter library's
// Compact RINEX converter, with the list of the files it produced.

#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/rinex/Rinex2CRinex.h"
#include "Tools/Ostrel/OstrelInterfaces.h"
#include "platform/com/AggregatableObject.h"
#include "platform/com/ObjectSafety.h"

namespace ostrel {

class CompactRinexObject final : public platform::com::AggregatableObject<IRnx2CompactRnx, IObjectSafety> {
 public:
  CompactRinexObject(IUnknown* outer, platform::com::ModuleLock& module);
  ~CompactRinexObject() override = default;

  static IUnknown* create(IUnknown* outer, platform::com::ModuleLock& module);

  HRESULT GetTypeInfoCount(std::uint32_t* count) override;
  HRESULT GetTypeInfo(std::uint32_t index, LCID locale, void** typeInfo) override;
  HRESULT GetIDsOfNames(const IID& iid, const OLECHAR* const* names, std::uint32_t count, LCID locale,
                        DISPID* ids) override;
  HRESULT Invoke(DISPID member, const IID& iid, LCID locale, std::uint16_t flags, DISPPARAMS* parameters,
                 VARIANT* result, std::uint32_t* argumentError) override;

  HRESULT Convert(BSTR targetPath) override;
  HRESULT put_SourceFile(BSTR value) override;
  HRESULT put_ProgramVersion(BSTR value) override;
  HRESULT get_CreatedCompactRinexFile(BSTR* value) override;

  HRESULT GetInterfaceSafetyOptions(const IID& iid, std::uint32_t* supported, std::uint32_t* enabled) override;
  HRESULT SetInterfaceSafetyOptions(const IID& iid, std::uint32_t mask, std::uint32_t enabled) override;

 protected:
  IUnknown* findInterface(const IID& iid) override;

 private:
  IConverter& converter() { return converter_; }

  CRinex2CRinex converter_;
  CConvertedFiles produced_;
};

}  // namespace ostrel
