#pragma once
// Text helpers shared by the library and the converters.

#include "Components/Basics/WinTypes.h"

namespace CUtil {

// Writes value with the given decimals right-aligned into a field of width characters and
// ends the text behind it; rounding follows the Windows run-time (exact halves away from
// zero). A value below 1 reads "0.050"; a point is always written. A NaN or infinite value
// leaves the field blank. A number wider than the field starts at column 0 and runs past the
// width when bufferSize - 1 characters hold it; otherwise the field stays blank. Nothing is
// written for a null buffer, width < 1 or bufferSize <= width.
void Double2String(double value, long width, long decimals, char* buffer, long bufferSize);

// Ends text at its first control character (0 to 31) among its first maxLength - 1
// characters (all of it when maxLength is negative); 1 when it cut, 0 otherwise.
int CleanUnprintableString(char* text, long maxLength);

// Copies the low bytes of at most destinationSize - 1 characters and a terminating zero.
void CopyBSTR2TCHAR(BSTR source, char* destination, int destinationSize);

// Waits without using the processor (on the process clock).
void SleepNoCpuUsage(unsigned long milliseconds);

}  // namespace CUtil
