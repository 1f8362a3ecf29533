#pragma once
// The objects of the class Rnx2CompactRnx: IRnx2CompactRnx over the converter library's
// Compact RINEX converter, with the list of the files it produced.

#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/rinex/Rinex2CRinex.h"
#include "Tools/Ostrel/OstrelInterfaces.h"
#include "Tools/Ostrel/ServerObject.h"

namespace ostrel {

class CompactRinexObject final : public ServerObject<IRnx2CompactRnx> {
 public:
  CompactRinexObject(IUnknown* outer, platform::com::ModuleLock& module);
  ~CompactRinexObject() override = default;

  static IUnknown* create(IUnknown* outer, platform::com::ModuleLock& module);

  HRESULT Convert(BSTR targetPath) override;
  HRESULT put_SourceFile(BSTR value) override;
  HRESULT put_ProgramVersion(BSTR value) override;
  HRESULT get_CreatedCompactRinexFile(BSTR* value) override;

 protected:
  const platform::com::DispatchTable& members() const override;
  ITypeInfo& typeInformation() const override;
  HRESULT call(DISPID member, VARIANT* arguments, VARIANT* result) override;

 private:
  IConverter& converter() { return converter_; }

  CRinex2CRinex converter_;
  CConvertedFiles produced_;
};

}  // namespace ostrel
