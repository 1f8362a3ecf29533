#pragma once
// IObjectSafety as every object of the server answers it. The objects read and write any path
// a caller names, so they are not safe for untrusted callers or untrusted data and claim
// neither: no option is supported (0), none is ever enabled, and asking to set one fails.

#include "platform/com/Unknown.h"

#include <cstdint>

namespace ostrel {

// E_POINTER for a null out; the object's QueryInterface failure (both outs 0) for an
// interface it does not answer; else 0 and 0.
HRESULT getSafetyOptions(IUnknown& object, const IID& iid, std::uint32_t* supported, std::uint32_t* enabled);
// E_NOINTERFACE for an interface the object does not answer; E_FAIL for any bit in mask;
// S_OK for an empty mask.
HRESULT setSafetyOptions(IUnknown& object, const IID& iid, std::uint32_t mask, std::uint32_t enabled);

}  // namespace ostrel
