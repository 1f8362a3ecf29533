#pragma once
// Names and URLs made from a caller's template: fields "%" [one digit width] code take the
// parts of a time (D d M m Y y j U W w G H a b) or the station text (S); codes the caller
// allows in extraCodes stay in the result as "%" and the code, for the caller to fill.

#include "Components/Basics/TimeBase.h"
#include "Components/Basics/WinTypes.h"

class CCustomURL {
 public:
  // 1 when every field is a "%", an optional digit and a known or allowed code.
  static int VerifyCustomURL(const char* urlTemplate, const char* extraCodes);
  // 1 when the template holds a field with this code before any malformed field.
  static int IsCustomFormatAvailable(const char* urlTemplate, char code);
  // Empty when the template does not verify.
  static CString BuildCustomURL(const CTimeBase& time, const char* stationText, const char* urlTemplate,
                                const char* extraCodes);
  // Reads the date parts a name made by the template carries back into time (fields without
  // width only); its other parts and the time of day stay. False for a part out of range,
  // leaving the parts read so far.
  static bool ExtractTimeFromString(CTimeBase& time, const char* urlTemplate, const char* text);
};
