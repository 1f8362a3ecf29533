/*
 * Works out when a source file's data starts, from its name or its first observation epoch, and
 * which raw generation its extension stands for. The name parsers drop the folder, check the
 * length before scanning the fields, and pass only a checked day, hour and minute to setTime. The
 * two raw epoch functions scan the file itself with the reader of their generation.
 */
#include "Components/Brevin/raw/ConverterUtil.h"

#include "Components/Brevin/raw/Qrd4Read.h"
#include "Components/Brevin/raw/QrdRead.h"
#include "platform/text/NameSeparators.h"
#include "platform/text/Gbk.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

CString fileNameOf(const CString& path) {
  // ':' is never part of a character in UTF-8 or GBK; a separator is found by the disk's rule.
  const std::size_t separator = platform::text::findLastNameSeparator(path);
  const std::size_t colon = path.rfind(':');
  // npos is the largest size_t value, so std::max may be used only when both positions were found.
  const std::size_t slash = separator == CString::npos ? colon : colon == CString::npos ? separator : std::max(separator, colon);
  return slash == CString::npos ? path : path.substr(slash + 1);
}


bool validClock(long day, int hour, long minutes) {
  return day >= 1 && day <= 366 && hour >= 0 && hour <= 23 && minutes >= 0 && minutes <= 59;
}

void setTime(CGPSTime& time, int year, long day, int hour, long minutes) {
  time.SetAsDate(year, 1, 1, hour, static_cast<int>(minutes), 0.0);
  // Adding days to 1 January leaves months and leap years to the calendar: day 60 of 2000 becomes
  // 29 February.
  time.AddDays(day - 1);
}

template <typename Reader>
int firstEpochOf(const CString& path, CGPSTime& time) {
  Reader reader;
  reader.SetScanInfo(kScanFirstObs);
  unsigned long week = 0, ms = 0;
  if (!reader.Scan(path.c_str()) || !reader.GetFirstObs(week, ms)) return 0;
  time.SetAsGpsTime(static_cast<int>(week), ms / 1000.0);
  return 1;
}

}  // namespace

QrdType CConverterUtil::GetQrdTypeByFileName(const CString& path) {
  const CString name = fileNameOf(path);
  const std::size_t dot = name.find_last_of('.');
  // The dot counts among the four characters, so "x.o12" passes (5 - 1 = 4).
  if (dot == CString::npos || name.size() - dot != 4) return QrdTypeUnknown;
  switch (name[dot + 1]) {
    case 'O': case 'o': return QrdTypeOlder;
    case 'M': case 'm': return QrdTypeNewer;
    default: return QrdTypeUnknown;
  }
}

int CConverterUtil::GetApproximateQrdStartTime(const CString& path, CGPSTime& time) {
  if (path.empty()) return 0;
  const CString name = platform::text::asciiLower(fileNameOf(path));
  if (name.size() != 12 || name[8] != '.' || (name[9] != 'o' && name[9] != 'm')) return 0;
  char site[5] = {};
  long day = 0, minutes = 0;
  char hourChar = 0, typeChar = 0;
  // "abcd045c.o30" gives day 45, hour letter 'c' and minutes 30, which is 14 February 2000, 02:30.
  if (std::sscanf(name.c_str(), "%4s%3ld%c.%c%2ld", site, &day, &hourChar, &typeChar, &minutes) < 5) return 0;
  // The name is in lower case by now. A character outside 'a' to 'x' gives an hour outside 0 to
  // 23, which validClock refuses.
  const int hour = hourChar - 'a';
  if (!validClock(day, hour, minutes)) return 0;
  setTime(time, 2000, day, hour, minutes);
  return 1;
}

int CConverterUtil::QrdFileName2StartTime(const CString& path, CGPSTime& time) {
  return firstEpochOf<CQrdRead>(path, time);
}

int CConverterUtil::Qrd4FileName2StartTime(const CString& path, CGPSTime& time) {
  return firstEpochOf<CQrd4Read>(path, time);
}

int CConverterUtil::RinexFileName2StartTime(const CString& path, CGPSTime& time) {
  const CString name = fileNameOf(path);
  // The 14-character form has two more digits for the minutes; in the 12-character form they stay
  // 0.
  if (name.size() != 12 && name.size() != 14) return 0;
  const char kind = name.back();
  if (kind != 'o' && kind != 'O' && kind != 'n' && kind != 'N') return 0;
  char site[5] = {};
  long day = 0, minutes = 0, year = 0;
  char hourChar = 0;
  if (name.size() == 12) {
    if (std::sscanf(name.c_str(), "%4s%3ld%c.%2ld", site, &day, &hourChar, &year) != 4) return 0;
  } else if (std::sscanf(name.c_str(), "%4s%3ld%c%2ld.%2ld", site, &day, &hourChar, &minutes, &year) != 5) {
    return 0;
  }
  // Any character but a letter from a to x, such as the '0' of a daily file, leaves the hour at 0.
  int hour = 0;
  if (hourChar >= 'a' && hourChar <= 'x')
    hour = hourChar - 'a';
  else if (hourChar >= 'A' && hourChar <= 'X')
    hour = hourChar - 'A';
  if (year > 99 || year < 0 || !validClock(day, hour, minutes)) return 0;
  // Two-digit years turn at 80: 98 becomes 1998 and 24 becomes 2024.
  setTime(time, static_cast<int>(year >= 80 ? year + 1900 : year + 2000), day, hour, minutes);
  return 1;
}
