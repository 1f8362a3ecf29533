#pragma once
// VARIANT with the four kinds the component layer's clients pass: empty, 32-bit integer,
// boolean (-1 true, 0 false) and BSTR. A VARIANT owns its BSTR.

#include "platform/com/Bstr.h"
#include "platform/com/HResult.h"

#include <cstdint>

using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;

inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_BOOL = 11;

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct VARIANT {
  VARTYPE vt = VT_EMPTY;
  union {
    std::int32_t lVal;
    VARIANT_BOOL boolVal;
    BSTR bstrVal = nullptr;
  };
};

void VariantInit(VARIANT* variant);
// Frees a BSTR and leaves the variant empty. DISP_E_BADVARTYPE for a kind it does not know.
HRESULT VariantClear(VARIANT* variant);
// Copies source (a BSTR as a new one) into destination, which is cleared first.
HRESULT VariantCopy(VARIANT* destination, const VARIANT* source);
// The value of source as type: integers and booleans into each other (nonzero is true, true
// is -1), either into decimal text ("-1" for true), text into an integer (decimal, sign and
// blanks around) or a boolean ("True", "False" or a number), empty into 0, false or "".
// DISP_E_TYPEMISMATCH for text that is none of these, DISP_E_OVERFLOW for a number beyond
// 32 bits, E_OUTOFMEMORY for text that cannot be had. destination may be source.
HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, VARTYPE type);
