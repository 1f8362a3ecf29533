#pragma once
// Start times of source files (from their names or their first observation epoch), the raw
// generation of a file by its extension, and the carrier wavelengths.

#include "Components/Basics/GPSTime.h"
#include "Components/Basics/WinTypes.h"

// Raw format generation of a file.
enum QrdType : std::int32_t { QrdTypeUnknown = 0, QrdTypeOlder = 1, QrdTypeNewer = 2 };

inline constexpr double kSpeedOfLight = 299792458.0;
inline constexpr double kL1Frequency = 1.57542e9;
inline constexpr double kL2Frequency = 1.2276e9;
inline constexpr double kL1WaveLength = kSpeedOfLight / kL1Frequency;
inline constexpr double kL2WaveLength = kSpeedOfLight / kL2Frequency;

class CConverterUtil {
 public:
  // 1 for an extension of four characters starting ".o", 2 for ".m" (either case), else 0.
  static QrdType GetQrdTypeByFileName(const CString& path);
  // From a 12-character raw name "ssssdddh.tmm": day ddd of 2000 at hour h ("a" = 0) and
  // minutes mm. Only orders the sources of one conversion.
  static int GetApproximateQrdStartTime(const CString& path, CGPSTime& time);
  // The first observation epoch of an older or newer raw file.
  static int QrdFileName2StartTime(const CString& path, CGPSTime& time);
  static int Qrd4FileName2StartTime(const CString& path, CGPSTime& time);
  // From a RINEX observation or navigation name "ssssdddh.yyt" or "ssssdddhmm.yyt".
  static int RinexFileName2StartTime(const CString& path, CGPSTime& time);
};
