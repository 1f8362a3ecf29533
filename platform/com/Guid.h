#pragma once
// GUIDs as Windows lays them out, their registry text "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
// and the identifiers of the standard interfaces the component layer offers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {};
};
using IID = GUID;
using CLSID = GUID;

bool operator==(const GUID& a, const GUID& b);

namespace platform::com {

// Upper-case hexadecimal in braces, as the registry holds it.
std::string guidToString(const GUID& guid);
// Braces required; hexadecimal digits of either case. Empty for any other text.
std::optional<GUID> guidFromString(std::string_view text);

}  // namespace platform::com

inline constexpr GUID IID_NULL{};
inline constexpr GUID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr GUID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr GUID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr GUID IID_IObjectSafety{0xCB5BDC81, 0x93C1, 0x11CF, {0x8F, 0x20, 0x00, 0x80, 0x5F, 0x2C, 0xD0, 0x64}};
