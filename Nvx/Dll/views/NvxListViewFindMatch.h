#pragma once
// The text test of the list views' find: whether a cell's text contains the search text,
// with or without regard to case and, for a whole-word search, standing between blanks or
// tabs (or the ends of the text). Texts are GBK: the search only finds the search text at
// character starts, and only ASCII letters fold to upper case.
//
// A whole-word search looks at every occurrence, not only the first: "ab" is found in
// "xab ab".

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"

NVX_API BOOL NvxItemStringMatches(BOOL matchWord, BOOL matchCase, const CString& search, const CString& text);
