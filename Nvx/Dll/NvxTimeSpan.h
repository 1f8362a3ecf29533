#pragma once
// CNvxTimeSpan: the library's duration, whole seconds plus a fraction of a second.
// CNvxTimeSpanHelper: days ("Mjd" in the names is a count of days here), splitting,
// rounding, range-checked addition and formatting with hour totals, alike for the OLE span,
// CTimeSpan and CNvxTimeSpan. Range failures answer FALSE and leave the value unchanged.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/NvxTimeSpanTypes.h"
#include "platform/ui/winapi/RuntimeClass.h"

class NVX_API CNvxTimeSpan : public CObject {
  DECLARE_DYNAMIC(CNvxTimeSpan)

 public:
  CNvxTimeSpan() = default;
  CNvxTimeSpan(const CNvxTimeSpan& other);
  CNvxTimeSpan& operator=(const CNvxTimeSpan& other);
  CNvxTimeSpan(const CTimeSpan& span);
  CNvxTimeSpan(long seconds);
  CNvxTimeSpan(long days, int hours, int minutes, int seconds);
  // Mjd2Hms of the days: the whole parts give the seconds, the rest the fraction.
  CNvxTimeSpan(double days);
  CNvxTimeSpan(int weeks, const double& seconds);

  void SetGpsTimeSpan(int weeks, const double& seconds);
  // Weeks truncated toward zero, the rest in seconds; always TRUE.
  int GetGpsTimeSpan(int& weeks, double& seconds);
  double Mjd() const;
  operator double() const { return Mjd(); }
  void Mjd(double days);
  double Round(int flag);
  double GetFracSecond() const { return fraction_; }
  const CTimeSpan& GetSpan() const { return span_; }
  CString Format(const CString& format, int round) const;
  // The format text is string resource formatId of module.
  CString Format(HINSTANCE module, UINT formatId, int round) const;

 private:
  friend class CNvxTimeSpanHelper;
  CTimeSpan span_;
  double fraction_ = 0.0;
};

class NVX_API CNvxTimeSpanHelper : public CObject {
  DECLARE_DYNAMIC(CNvxTimeSpanHelper)

 public:
  // 0 second, 1 minute, 2 hour, 3 milliseconds, 4 tenths, 5 hundredths; others round nothing.
  enum eRoundFlag : int {
    eRoundSecond = 0,
    eRoundMinute = 1,
    eRoundHour = 2,
    eRoundMilliseconds = 3,
    eRoundTenths = 4,
    eRoundHundredths = 5,
  };
  // 0 the OLE span (minimum 0, no upper bound), 1 the picker's 0 .. 23:59:59, 2 and any
  // other value 0 .. 2147483647 seconds.
  enum eRangeType : int { eOleDateTimeSpan = 0, eDateTimeSpanCtrl = 1, eCTimeSpan = 2 };

  CNvxTimeSpanHelper() = default;

  static double GetMjd(const COleDateTimeSpan& span);
  static double GetMjd(const CTimeSpan& span);
  static double GetMjd(const CNvxTimeSpan& span);
  // Truncating split of a count of days, signs kept; a count within a microsecond of a
  // whole second is taken as that second (float artefacts never lose a second).
  static void Mjd2Hms(const double& days, long& d, long& h, long& m, long& s, double& fracSecond);
  static void SetMjd(double days, COleDateTimeSpan& span);
  static void SetMjd(double days, CTimeSpan& span);
  static void SetMjd(double days, CNvxTimeSpan& span);

  static double Round(COleDateTimeSpan& span, eRoundFlag flag);
  static double Round(CTimeSpan& span, eRoundFlag flag);
  static double Round(CNvxTimeSpan& span, eRoundFlag flag);

  static int AddTimeSpan(COleDateTimeSpan& value, const COleDateTimeSpan& added, eRangeType range);
  static int AddTimeSpan(CTimeSpan& value, const CTimeSpan& added);
  static int AddTimeSpan(CNvxTimeSpan& value, const CNvxTimeSpan& added);
  static int SubtractTimeSpan(COleDateTimeSpan& value, const COleDateTimeSpan& subtracted,
                              eRangeType range);
  static int SubtractTimeSpan(CTimeSpan& value, const CTimeSpan& subtracted);
  static int SubtractTimeSpan(CNvxTimeSpan& value, const CNvxTimeSpan& subtracted);

  static int AddSeconds(COleDateTimeSpan& value, int n, eRangeType range);
  static int AddMinutes(COleDateTimeSpan& value, int n, eRangeType range);
  static int AddHours(COleDateTimeSpan& value, int n, eRangeType range);
  static int AddDays(COleDateTimeSpan& value, int n, eRangeType range);
  static int AddSeconds(CTimeSpan& value, int n);
  static int AddMinutes(CTimeSpan& value, int n);
  static int AddHours(CTimeSpan& value, int n);
  static int AddDays(CTimeSpan& value, int n);
  static int AddSeconds(CNvxTimeSpan& value, int n);
  static int AddMinutes(CNvxTimeSpan& value, int n);
  static int AddHours(CNvxTimeSpan& value, int n);
  static int AddDays(CNvxTimeSpan& value, int n);

  static void GetPhysicalRange(CTimeSpan& min, CTimeSpan& max);
  static void GetPhysicalRange(CNvxTimeSpan& min, CNvxTimeSpan& max);
  // Seconds; type 0 gives 0 and the largest double.
  static void GetPhysicalRange(eRangeType range, double& min, double& max);
  static void GetPhysicalRangeMjd(eRangeType range, double& min, double& max);
  static void GetPhysicalRange(eRangeType range, COleDateTimeSpan& min, COleDateTimeSpan& max);

  // "%D" days, "%H" hours of the day, "%M", "%S", "%%"; other codes dropped. "%h" (or, when
  // absent, "%H") shows the hour total, or the hours of the day when the format holds "%D".
  static CString Format(const COleDateTimeSpan& span, const CString& format, eRoundFlag round);
  static CString Format(const CTimeSpan& span, const CString& format, eRoundFlag round);
  static CString Format(const CNvxTimeSpan& span, const CString& format, eRoundFlag round);

 protected:
  static const CTimeSpan& MinCTimeSpan();
  static const CTimeSpan& MaxCTimeSpan();
  static const double& MinCTimeSpanAsMjd();
  static const double& MaxCTimeSpanAsMjd();
  static const double& MinOleDateTimeSpan();
  static const double& MaxOleDateTimeSpan();
  static const COleDateTimeSpan& MinCTimeSpanAsOleDateTimeSpan();
  static const COleDateTimeSpan& MaxCTimeSpanAsOleDateTimeSpan();
  static const COleDateTimeSpan& MinDateTimeSpanCtrlAsOleDateTimeSpan();
  static const COleDateTimeSpan& MaxDateTimeSpanCtrlAsOleDateTimeSpan();
  static const double& MinDateTimeSpanCtrlAsMjd();
  static const double& MaxDateTimeSpanCtrlAsMjd();

 private:
  CNvxTimeSpanHelper(const CNvxTimeSpanHelper&);
  CNvxTimeSpanHelper& operator=(const CNvxTimeSpanHelper&);
};
