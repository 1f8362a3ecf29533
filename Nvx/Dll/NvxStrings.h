#pragma once
// Text functions of the controls, dialogs and views: a boolean as a word of the library's
// language, compact doubles, the "next" name for a copy, quoted tokens and split parts.
// Texts are GBK; searches never split a two-byte character.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"

#include <vector>

enum eNvxBooleanType : int { eNvxBooleanSiNo = 1, eNvxBooleanTrueFalse = 2, eNvxBooleanAbilitaDisabilita = 3 };

// The word of the library's string table (26013-26018), loaded once; "" for another type.
// The pointer stays valid for the life of the process.
NVX_API const char* NvxBooleanAsString(BOOL value, eNvxBooleanType type);
// Removes trailing zeros after the decimal point, keeping one digit: 2.500 -> 2.5, 2.000 -> 2.0.
NVX_API void NvxTrimTrailingZeros(CString& number);
// About six significant digits in fixed notation between 1e-11 and 1e13, else "%g" with the
// run-time's three-digit exponents (1e-012).
NVX_API CString NvxAdvancedFormatDouble(double const& value);
// "Copy" -> "Copy (2)", "Copy (2)" -> "Copy (3)", at most maximum - 1 bytes (0: 260); "" for
// an empty text, a counter at the int limit, or a maximum too small for the suffix.
NVX_API CString NvxIncrementString(CString const& text, int maximum);
// Every non-empty text between a pair of double quotes, in order.
NVX_API void NvxExtractTokens(CString const& text, std::vector<CString>& tokens);
// text cut at every character of separators; answers the number of parts.
NVX_API UINT NvxExtractSubstrings(CString const& text, CString const& separators, std::vector<CString>& parts);
