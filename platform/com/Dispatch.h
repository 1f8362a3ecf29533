#pragma once
// IDispatch: members reached by name and number (DISPID) with VARIANT arguments. Arguments
// come in reverse order, as Windows passes them; a property is set with one named argument,
// DISPID_PROPERTYPUT. Type information: TypeInfo.h.

#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <cstdint>

using DISPID = std::int32_t;
using LCID = std::uint32_t;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

inline constexpr std::uint16_t DISPATCH_METHOD = 0x1;
inline constexpr std::uint16_t DISPATCH_PROPERTYGET = 0x2;
inline constexpr std::uint16_t DISPATCH_PROPERTYPUT = 0x4;

struct DISPPARAMS {
  VARIANT* rgvarg = nullptr;             // the arguments, last one first
  DISPID* rgdispidNamedArgs = nullptr;   // the numbers of the first cNamedArgs of them
  std::uint32_t cArgs = 0;
  std::uint32_t cNamedArgs = 0;
};

class IDispatch : public IUnknown {
 public:
  // How many type informations GetTypeInfo gives (0 or 1).
  virtual HRESULT GetTypeInfoCount(std::uint32_t* count) = 0;
  virtual HRESULT GetTypeInfo(std::uint32_t index, LCID locale, void** typeInfo) = 0;
  // The first name is the member's, the others name its parameters.
  virtual HRESULT GetIDsOfNames(const IID& iid, const OLECHAR* const* names, std::uint32_t count, LCID locale,
                                DISPID* ids) = 0;
  // The member's own failure comes back as the result; argumentError gets the position (as
  // passed) of an argument that has the wrong type.
  virtual HRESULT Invoke(DISPID member, const IID& iid, LCID locale, std::uint16_t flags, DISPPARAMS* parameters,
                         VARIANT* result, std::uint32_t* argumentError) = 0;

 protected:
  ~IDispatch() = default;
};
