#pragma once
// What the numeric edits read from typed text, as plain functions: a sign typed anywhere
// moves to the front, the whole text must be one number (leftover text or a number beyond
// the type is marked unfit, for the range check to report), and the integer types with
// their formats and default ranges. Reading never consults the process locale.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"

#include <cstdint>

// The first '+' or '-' becomes the sign of the whole text and the other signs go; a sign
// right after an exponent letter belongs to the exponent and stays where it is. Texts of
// one character are left alone. "12-" gives "-12", "-+5" "-5", "1e-5" stays.
NVX_API CString NvxEditMoveSignToFront(const CString& text);

struct NvxEditDoubleText {
  double value = 0.0;
  // The whole text is one finite number (an empty text is fit and reads 0.0).
  bool fit = true;
};

// Blanks around the text are dropped and the sign moved to the front; then the number is
// read locale-free. Reading stops at the first unfit character (its prefix is the value)
// and an overflowing number reads 0.0; both are marked unfit.
NVX_API NvxEditDoubleText NvxEditReadDouble(const CString& text);

// The integer types of the integer edit; values and bounds are 32-bit, read as unsigned
// 32-bit numbers for the unsigned types.
enum class NvxEditIntegerType : long { Short = 0, Ushort = 1, Long = 2, Ulong = 3, Int = 4, Uint = 5 };

struct NvxEditIntegerTypeInfo {
  const char* inputFormat;
  std::int64_t minimum;
  std::int64_t maximum;
  bool isUnsigned;
};

// The row of a type; a type outside 0 to 5 gets the row of the long type.
NVX_API const NvxEditIntegerTypeInfo& NvxEditIntegerTypeOf(long type);
NVX_API bool NvxEditIntegerTypeKnown(long type);

struct NvxEditIntegerText {
  // The 32 bits stored (a negative number of a signed type in two's complement).
  std::uint32_t bits = 0;
  // The text (blanks dropped) is a sign with a zero value: "-0", "-", "-000".
  bool negativeZero = false;
  // The whole text is one number within 32 bits of the type's signedness.
  bool fit = true;
};

// Signed types: blanks dropped, the sign moved to the front, a decimal number read.
// Unsigned types: a decimal number read as it stands. A number beyond 32 bits saturates
// (-2147483648..2147483647, or 0..4294967295) and is marked unfit, as is leftover text.
NVX_API NvxEditIntegerText NvxEditReadInteger(const CString& text, bool isUnsigned);
