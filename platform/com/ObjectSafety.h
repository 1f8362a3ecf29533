#pragma once
// IObjectSafety: what an object declares about untrusted callers and untrusted data.

#include "platform/com/Unknown.h"

inline constexpr std::uint32_t INTERFACESAFE_FOR_UNTRUSTED_CALLER = 0x1;
inline constexpr std::uint32_t INTERFACESAFE_FOR_UNTRUSTED_DATA = 0x2;

class IObjectSafety : public IUnknown {
 public:
  virtual HRESULT GetInterfaceSafetyOptions(const IID& iid, std::uint32_t* supported, std::uint32_t* enabled) = 0;
  virtual HRESULT SetInterfaceSafetyOptions(const IID& iid, std::uint32_t mask, std::uint32_t enabled) = 0;

 protected:
  ~IObjectSafety() = default;
};
