#pragma once
// The library's comparisons, used for all sorting: three-way results, a natural
// case-insensitive text order in which digit runs compare by value, and a relative
// tolerance for the equality of doubles.

#include "Nvx/Dll/NvxResource.h"

// Byte order, case-sensitive (strcmp); the sign carries the answer.
NVX_API int NvxCompare(const char* first, const char* second);
// Natural order: ASCII letters folded (never a GBK trail byte), digit runs by value of any
// length ("file9" before "file10", "x007" equals "x7", a prefix sorts first).
NVX_API int NvxStringCompareIS(const char* const& first, const char* const& second);
NVX_API int NvxCompareIS(const char* first, const char* second);

// The difference when it fits an int, else a value of the right sign (INT_MIN or INT_MAX):
// 5 and 3 give 2, INT_MIN and 1 give a negative value.
NVX_API int NvxCompare(int first, int second);
NVX_API int NvxCompare(unsigned int first, unsigned int second);
NVX_API int NvxCompare(long first, long second);
NVX_API int NvxCompare(unsigned long first, unsigned long second);
// Exactly 0 when NvxIsEqual, else -1 when first < second, else 1.
NVX_API int NvxCompare(double first, double second);

// Equal within a relative bound: |a - b| < (max(|a|, |b|) + eps) * eps, eps = 2^-52, the
// bound strict. The signed values are compared, so -3.0 and 3.0 differ.
NVX_API BOOL NvxIsEqual(double a, double b);
// a < b, or NvxIsEqual(a, b).
NVX_API int NvxIsLessOrEqual(double a, double b);
// The nearest integer, halves away from zero; held at the limits of long beyond them (NaN 0).
NVX_API long NvxRoundToLong(double value);
