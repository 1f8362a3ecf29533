#pragma once
// ITypeInfo of a dual interface as its type library describes it: the interface's GUID, name,
// help string, version and flags (dual, OLE automation, non-extensible), and for each member
// its DISPID, invoke kind, name, parameter names and kinds and help string. Served from the
// interface's member table (DispatchTable.h): there is no type library file.

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"
#include "platform/com/DispatchTable.h"

#include <cstdint>
#include <string>

inline constexpr GUID IID_ITypeInfo{0x00020401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// The member id that names the type itself (GetDocumentation).
inline constexpr DISPID MEMBERID_NIL = -1;

enum TYPEKIND : std::int32_t {
  TKIND_ENUM = 0,
  TKIND_RECORD = 1,
  TKIND_MODULE = 2,
  TKIND_INTERFACE = 3,
  TKIND_DISPATCH = 4,
  TKIND_COCLASS = 5,
};

inline constexpr std::uint16_t TYPEFLAG_FDUAL = 0x40;
inline constexpr std::uint16_t TYPEFLAG_FNONEXTENSIBLE = 0x80;
inline constexpr std::uint16_t TYPEFLAG_FOLEAUTOMATION = 0x100;
inline constexpr std::uint16_t TYPEFLAG_FDISPATCHABLE = 0x1000;

enum INVOKEKIND : std::int32_t { INVOKE_FUNC = 1, INVOKE_PROPERTYGET = 2, INVOKE_PROPERTYPUT = 4 };

struct TYPEATTR {
  GUID guid{};
  LCID lcid = 0;
  TYPEKIND typekind = TKIND_DISPATCH;
  std::uint16_t cFuncs = 0;
  std::uint16_t cVars = 0;
  std::uint16_t cImplTypes = 0;
  std::uint16_t wTypeFlags = 0;
  std::uint16_t wMajorVerNum = 0;
  std::uint16_t wMinorVerNum = 0;
};

struct FUNCDESC {
  DISPID memid = 0;
  INVOKEKIND invkind = INVOKE_FUNC;
  std::int16_t cParams = 0;
  const VARTYPE* parameterTypes = nullptr;  // cParams kinds, in their natural order
  VARTYPE returnType = VT_EMPTY;             // the kind a get gives back
};

class ITypeInfo : public IUnknown {
 public:
  virtual HRESULT GetTypeAttr(TYPEATTR** attributes) = 0;
  virtual void ReleaseTypeAttr(TYPEATTR* attributes) = 0;
  // index from 0 to cFuncs - 1, in the interface's member order.
  virtual HRESULT GetFuncDesc(std::uint32_t index, FUNCDESC** description) = 0;
  virtual void ReleaseFuncDesc(FUNCDESC* description) = 0;
  // The member's name, then its parameters' names; *count how many were given (at most maxNames).
  virtual HRESULT GetNames(DISPID member, BSTR* names, std::uint32_t maxNames, std::uint32_t* count) = 0;
  virtual HRESULT GetIDsOfNames(const OLECHAR* const* names, std::uint32_t count, DISPID* ids) = 0;
  // Calls member of instance, an object of this interface, through its IDispatch.
  virtual HRESULT Invoke(void* instance, DISPID member, std::uint16_t flags, DISPPARAMS* parameters, VARIANT* result,
                         std::uint32_t* argumentError) = 0;
  // Name and help string of a member, or of the interface for MEMBERID_NIL; either out may be null.
  virtual HRESULT GetDocumentation(DISPID member, BSTR* name, BSTR* helpString) = 0;

 protected:
  ~ITypeInfo() = default;
};

namespace platform::com {

struct DualInterfaceDescription {
  GUID iid{};
  const char* name = "";
  const char* helpString = "";
  std::uint16_t majorVersion = 1;
  std::uint16_t minorVersion = 0;
};

// The type information of one dual interface, made once and kept for the life of the
// process (its reference count never lets it go), as a server caches its type information.
class DualInterfaceTypeInfo final : public ITypeInfo {
 public:
  DualInterfaceTypeInfo(DualInterfaceDescription description, const DispatchTable& members);
  DualInterfaceTypeInfo(const DualInterfaceTypeInfo&) = delete;
  DualInterfaceTypeInfo& operator=(const DualInterfaceTypeInfo&) = delete;

  HRESULT QueryInterface(const IID& iid, void** object) override;
  std::uint32_t AddRef() override { return 2; }
  std::uint32_t Release() override { return 1; }

  HRESULT GetTypeAttr(TYPEATTR** attributes) override;
  void ReleaseTypeAttr(TYPEATTR* attributes) override;
  HRESULT GetFuncDesc(std::uint32_t index, FUNCDESC** description) override;
  void ReleaseFuncDesc(FUNCDESC* description) override;
  HRESULT GetNames(DISPID member, BSTR* names, std::uint32_t maxNames, std::uint32_t* count) override;
  HRESULT GetIDsOfNames(const OLECHAR* const* names, std::uint32_t count, DISPID* ids) override;
  HRESULT Invoke(void* instance, DISPID member, std::uint16_t flags, DISPPARAMS* parameters, VARIANT* result,
                 std::uint32_t* argumentError) override;
  HRESULT GetDocumentation(DISPID member, BSTR* name, BSTR* helpString) override;

 private:
  const DispatchMember* find(DISPID member) const;

  DualInterfaceDescription description_;
  const DispatchTable& members_;
};

// IDispatch::GetTypeInfo of an object with one type information: index 0 only.
HRESULT typeInfoAt(ITypeInfo& info, std::uint32_t index, void** typeInfo);

}  // namespace platform::com
