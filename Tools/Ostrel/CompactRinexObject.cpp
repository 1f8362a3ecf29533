/*
 * Adapts the library's RINEX to Compact RINEX converter to IRnx2CompactRnx. Incoming text becomes
 * engine strings before it reaches converter_, and Convert fills produced_, from which
 * get_CreatedCompactRinexFile later answers. Calls by DISPID arrive in call() and end in the same
 * methods as direct calls.
 */
#include "Tools/Ostrel/CompactRinexObject.h"

#include "Tools/Ostrel/OstrelGuids.h"
#include "Tools/Ostrel/Rnx2CompactRnxMembers.h"
#include "Tools/Ostrel/ServerText.h"

#include <new>

namespace ostrel {

CompactRinexObject::CompactRinexObject(IUnknown* outer, platform::com::ModuleLock& module)
    : ServerObject(outer, module, IID_IRnx2CompactRnx) {}

IUnknown* CompactRinexObject::create(IUnknown* outer, platform::com::ModuleLock& module) {
  // The nothrow form turns a failed allocation of the object into a null return instead of an
  // exception.
  auto* object = new (std::nothrow) CompactRinexObject(outer, module);
  return object == nullptr ? nullptr : object->innerUnknown();
}

const platform::com::DispatchTable& CompactRinexObject::members() const { return rnx2CompactRnxMembers(); }

ITypeInfo& CompactRinexObject::typeInformation() const { return rnx2CompactRnxTypeInfo(); }

HRESULT CompactRinexObject::call(DISPID member, VARIANT* arguments, VARIANT* result) {
  return callRnx2CompactRnx(*this, member, arguments, result);
}

HRESULT CompactRinexObject::Convert(BSTR targetPath) {
  // Cleared before the path is checked, so even a rejected call leaves no name from an earlier
  // conversion.
  produced_.RemoveAll();
  CString folder;
  if (!pathFromBstr(targetPath, folder)) return E_INVALIDARG;
  // Exceptions must not cross the COM boundary, so they end here as result codes.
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
  // Entry 0 is the one reported; without it the caller gets an empty string and S_OK, not an
  // error.
  if (produced_.get_FileData(0, name, nullptr, nullptr, nullptr, nullptr, nullptr) == S_OK)
    return bstrFromPath(name, value);
  *value = platform::com::allocBstr(u"");
  return *value == nullptr ? E_OUTOFMEMORY : S_OK;
}

}  // namespace ostrel
