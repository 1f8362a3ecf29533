#include "Tools/Ostrel/CompactRinexObject.h"

#include "Tools/Ostrel/DispatchAnswers.h"
#include "Tools/Ostrel/ObjectSafetyAnswers.h"
#include "Tools/Ostrel/OstrelGuids.h"
#include "Tools/Ostrel/Rnx2CompactRnxMembers.h"
#include "Tools/Ostrel/ServerText.h"

#include <new>

namespace ostrel {

CompactRinexObject::CompactRinexObject(IUnknown* outer, platform::com::ModuleLock& module)
    : AggregatableObject(outer, module) {}

IUnknown* CompactRinexObject::create(IUnknown* outer, platform::com::ModuleLock& module) {
  auto* object = new (std::nothrow) CompactRinexObject(outer, module);
  return object == nullptr ? nullptr : object->innerUnknown();
}

IUnknown* CompactRinexObject::findInterface(const IID& iid) {
  if (iid == IID_IRnx2CompactRnx || iid == IID_IDispatch) return static_cast<IRnx2CompactRnx*>(this);
  if (iid == IID_IObjectSafety) return static_cast<IObjectSafety*>(this);
  return nullptr;
}

HRESULT CompactRinexObject::GetTypeInfoCount(std::uint32_t* count) { return typeInfoCount(count); }

HRESULT CompactRinexObject::GetTypeInfo(std::uint32_t, LCID, void** typeInfo) {
  if (typeInfo != nullptr) *typeInfo = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT CompactRinexObject::GetIDsOfNames(const IID& iid, const OLECHAR* const* names, std::uint32_t count, LCID,
                                          DISPID* ids) {
  return idsOfNames(rnx2CompactRnxMembers(), iid, names, count, ids);
}

HRESULT CompactRinexObject::Invoke(DISPID member, const IID& iid, LCID, std::uint16_t flags, DISPPARAMS* parameters,
                                   VARIANT* result, std::uint32_t* argumentError) {
  return invokeMember(rnx2CompactRnxMembers(), iid, member, flags, parameters, result, argumentError,
                      [this](DISPID id, VARIANT* arguments, VARIANT* value) {
                        return callRnx2CompactRnx(*this, id, arguments, value);
                      });
}

HRESULT CompactRinexObject::Convert(BSTR targetPath) {
  produced_.RemoveAll();
  CString folder;
  if (!pathFromBstr(targetPath, folder)) return E_INVALIDARG;
  try {
    return converter().Convert(folder, &produced_, CString());
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT CompactRinexObject::put_SourceFile(BSTR value) {
  CString path;
  if (!pathFromBstr(value, path)) return E_INVALIDARG;
  return converter().AddSourceFile(path);
}

HRESULT CompactRinexObject::put_ProgramVersion(BSTR value) {
  CString text;
  if (!textFromBstr(value, text)) return E_INVALIDARG;
  return converter().put_ProgramVersion(text);
}

HRESULT CompactRinexObject::get_CreatedCompactRinexFile(BSTR* value) {
  if (value == nullptr) return E_POINTER;
  *value = nullptr;
  CString name;
  if (produced_.get_FileData(0, name, nullptr, nullptr, nullptr, nullptr, nullptr) == S_OK)
    return bstrFromPath(name, value);
  *value = platform::com::allocBstr(u"");
  return *value == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT CompactRinexObject::GetInterfaceSafetyOptions(const IID& iid, std::uint32_t* supported,
                                                      std::uint32_t* enabled) {
  return getSafetyOptions(*innerUnknown(), iid, supported, enabled);
}

HRESULT CompactRinexObject::SetInterfaceSafetyOptions(const IID& iid, std::uint32_t mask, std::uint32_t enabled) {
  return setSafetyOptions(*innerUnknown(), iid, mask, enabled);
}

}  // namespace ostrel
