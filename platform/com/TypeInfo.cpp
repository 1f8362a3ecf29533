/*
 * Answers type information queries from a dispatch member table and a short description, without
 * keeping any state of its own that changes. Attribute and function records are allocated for each
 * call and go back through the matching release method, while names are handed out as new BSTRs.
 * Lookups by DISPID go through find; name lookup is passed to the table and invocation to the
 * instance's own IDispatch.
 */
#include "platform/com/TypeInfo.h"

#include <new>

namespace platform::com {
namespace {

// Widens byte by byte, so each byte becomes one UTF-16 unit and multi-byte text is not decoded.
// The step through unsigned char keeps a byte such as 0xE9 at 0x00E9 where char is signed, instead
// of 0xFFE9. Null gives empty text.
std::u16string wide(const char* text) {
  std::u16string out;
  for (const char* at = text; at && *at; ++at) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*at)));
  return out;
}

INVOKEKIND invokeKindOf(MemberKind kind) {
  switch (kind) {
    case MemberKind::PropertyGet: return INVOKE_PROPERTYGET;
    case MemberKind::PropertyPut: return INVOKE_PROPERTYPUT;
    case MemberKind::Method: break;
  }
  return INVOKE_FUNC;
}

}  // namespace

// The description is copied but the table is held by reference, so the table must outlive this
// object; the strings behind the description's pointers must too.
DualInterfaceTypeInfo::DualInterfaceTypeInfo(DualInterfaceDescription description, const DispatchTable& members)
    : description_(description), members_(members) {}

HRESULT DualInterfaceTypeInfo::QueryInterface(const IID& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // No AddRef follows a match, because the count of this object is constant and never frees it.
  if (!(iid == IID_IUnknown) && !(iid == IID_ITypeInfo)) return E_NOINTERFACE;
  *object = static_cast<ITypeInfo*>(this);
  return S_OK;
}

HRESULT DualInterfaceTypeInfo::GetTypeAttr(TYPEATTR** attributes) {
  if (attributes == nullptr) return E_POINTER;
  *attributes = new (std::nothrow) TYPEATTR;
  if (*attributes == nullptr) return E_OUTOFMEMORY;
  TYPEATTR& a = **attributes;
  a.guid = description_.iid;
  a.lcid = 0;
  a.typekind = TKIND_DISPATCH;
  // cVars is not set and stays 0: properties appear among the functions, as their get and put
  // members.
  a.cFuncs = static_cast<std::uint16_t>(members_.members().size());
  a.cImplTypes = 1;  // IDispatch
  a.wTypeFlags = TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
  a.wMajorVerNum = description_.majorVersion;
  a.wMinorVerNum = description_.minorVersion;
  return S_OK;
}

void DualInterfaceTypeInfo::ReleaseTypeAttr(TYPEATTR* attributes) { delete attributes; }

HRESULT DualInterfaceTypeInfo::GetFuncDesc(std::uint32_t index, FUNCDESC** description) {
  if (description == nullptr) return E_POINTER;
  *description = nullptr;
  if (index >= members_.members().size()) return TYPE_E_ELEMENTNOTFOUND;
  // index is a position in the table, not a DISPID; GetNames and GetDocumentation take the DISPID,
  // which memid gives.
  const DispatchMember& member = members_.members()[index];
  *description = new (std::nothrow) FUNCDESC;
  if (*description == nullptr) return E_OUTOFMEMORY;
  FUNCDESC& d = **description;
  d.memid = member.id;
  d.invkind = invokeKindOf(member.kind);
  d.cParams = static_cast<std::int16_t>(member.parameters.size());
  // Points into the table's own storage, so the kinds are not the caller's to free and
  // ReleaseFuncDesc deletes the record alone.
  d.parameterTypes = member.parameters.data();
  // Only a property get reports a kind; puts and methods report VT_EMPTY.
  d.returnType = member.kind == MemberKind::PropertyGet ? member.result : VT_EMPTY;
  return S_OK;
}

void DualInterfaceTypeInfo::ReleaseFuncDesc(FUNCDESC* description) { delete description; }

// Searches in table order, so the first entry wins if several share an id. The pointer leads into
// the table and is not owned by the caller.
const DispatchMember* DualInterfaceTypeInfo::find(DISPID member) const {
  for (const DispatchMember& entry : members_.members())
    if (entry.id == member) return &entry;
  return nullptr;
}

HRESULT DualInterfaceTypeInfo::GetNames(DISPID member, BSTR* names, std::uint32_t maxNames, std::uint32_t* count) {
  if (names == nullptr || count == nullptr) return E_POINTER;
  *count = 0;
  const DispatchMember* entry = find(member);
  if (entry == nullptr) return TYPE_E_ELEMENTNOTFOUND;
  std::vector<const char*> all{entry->name};
  all.insert(all.end(), entry->parameterNames.begin(), entry->parameterNames.end());
  // Stops quietly when the array is full: a member with three parameters has four names, and with
  // maxNames 2 the caller gets the first two, *count 2 and S_OK.
  for (std::size_t i = 0; i < all.size() && *count < maxNames; ++i) {
    names[*count] = allocBstr(wide(all[i]));
    // Frees the names already made, last to first, which also brings *count back to 0, so the
    // caller has nothing to release after a failure.
    if (names[*count] == nullptr) {
      while (*count > 0) SysFreeString(names[--*count]);
      return E_OUTOFMEMORY;
    }
    ++*count;
  }
  return S_OK;
}

HRESULT DualInterfaceTypeInfo::GetIDsOfNames(const OLECHAR* const* names, std::uint32_t count, DISPID* ids) {
  return members_.idsOfNames(names, count, ids);
}

HRESULT DualInterfaceTypeInfo::Invoke(void* instance, DISPID member, std::uint16_t flags, DISPPARAMS* parameters,
                                      VARIANT* result, std::uint32_t* argumentError) {
  if (instance == nullptr) return E_INVALIDARG;
  // The void pointer carries no type and the cast adjusts nothing, so instance must have been an
  // IDispatch pointer when it was passed in.
  return static_cast<IDispatch*>(instance)->Invoke(member, IID_NULL, 0, flags, parameters, result, argumentError);
}

HRESULT DualInterfaceTypeInfo::GetDocumentation(DISPID member, BSTR* name, BSTR* helpString) {
  const char* nameText = description_.name;
  const char* helpText = description_.helpString;
  if (member != MEMBERID_NIL) {
    const DispatchMember* entry = find(member);
    if (entry == nullptr) return TYPE_E_ELEMENTNOTFOUND;
    nameText = entry->name;
    helpText = entry->help;
  }
  // Both strings are made before either output is written. If the second allocation fails, the
  // first is freed by its owner and the caller's pointers are untouched.
  UniqueBstr madeName, madeHelp;
  if (name != nullptr && !(madeName = UniqueBstr(allocBstr(wide(nameText))))) return E_OUTOFMEMORY;
  if (helpString != nullptr && !(madeHelp = UniqueBstr(allocBstr(wide(helpText))))) return E_OUTOFMEMORY;
  if (name != nullptr) *name = madeName.release();
  if (helpString != nullptr) *helpString = madeHelp.release();
  return S_OK;
}

HRESULT typeInfoAt(ITypeInfo& info, std::uint32_t index, void** typeInfo) {
  if (typeInfo == nullptr) return E_POINTER;
  *typeInfo = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  // The caller receives a counted reference, so the usual Release works for whatever ITypeInfo is
  // served here.
  info.AddRef();
  *typeInfo = &info;
  return S_OK;
}

}  // namespace platform::com
