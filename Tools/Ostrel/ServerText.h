#pragma once
// Where the clients' UTF-16 strings meet the converter library: paths (sources, targets,
// produced files) travel as UTF-8, the file system's bytes, so that no character of a path is
// lost; every other text becomes engine text (GBK). A string the other side cannot hold is
// refused, never turned into '?'. A null BSTR is the empty string.

#include "Components/Basics/WinTypes.h"
#include "platform/com/Bstr.h"
#include "platform/com/HResult.h"

namespace ostrel {

// False for a lone surrogate, and for a NUL inside, which would cut the path short.
bool pathFromBstr(BSTR text, CString& path);
// The text up to a NUL, as the converters' strings hold it; false for a character code page
// 936 cannot hold.
bool textFromBstr(BSTR text, CString& engineText);
// A new BSTR for a produced path (one in bytes that are no UTF-8 as its drive path, marked
// where its UTF-8 twin stands beside it): E_OUTOFMEMORY, or E_FAIL where it has no text that
// leads back to it.
HRESULT bstrFromPath(const CString& path, BSTR* text);

}  // namespace ostrel
