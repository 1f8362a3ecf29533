/*
 * Tests templates with percent fields in their three uses: checking a template, building a name
 * from a time and reading a time back from a name. A field is a percent sign, an optional width
 * digit and a letter. Templates that cannot be used give 0, an empty text or false.
 */
#include "Components/Basics/CustomURL.h"
#include "Components/Basics/GPSTime.h"

#include <gtest/gtest.h>

namespace {

TEST(CustomURL, VerifiesFieldsAgainstKnownAndAllowedCodes) {
  struct Case {
    const char* urlTemplate;
    const char* extra;
    int expected;
  };
  // A field needs its letter, so a text ending in "%" or "%4" is refused. "Q" is accepted only
  // when the extra letters list it, and "%%" does not stand for a percent sign.
  const Case cases[] = {
      {"ftp://host/%Y/%j/%S%j%H.%yd.Z", nullptr, 1},
      {"%2m%3H", nullptr, 1},
      {"name%", nullptr, 0},
      {"name%4", nullptr, 0},
      {"%Q", nullptr, 0},
      {"%Q", "Q", 1},
      {"%2Q", "Q", 1},
      {"%%", nullptr, 0},
      {"plain", nullptr, 1},
      {nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CCustomURL::VerifyCustomURL(c.urlTemplate, c.extra), c.expected)
        << (c.urlTemplate ? c.urlTemplate : "(null)");
  }
}

TEST(CustomURL, FindsAFieldBeforeAnyMalformedOne) {
  EXPECT_EQ(CCustomURL::IsCustomFormatAvailable("%Y/%S", 'S'), 1);
  EXPECT_EQ(CCustomURL::IsCustomFormatAvailable("%Y/%3H", 'H'), 1);
  // The search stops at the unknown %Q and never reaches the %S behind it.
  EXPECT_EQ(CCustomURL::IsCustomFormatAvailable("%Y/%Q/%S", 'S'), 0);
  EXPECT_EQ(CCustomURL::IsCustomFormatAvailable("%Y", 'S'), 0);
  EXPECT_EQ(CCustomURL::IsCustomFormatAvailable("", 'S'), 0);
  EXPECT_EQ(CCustomURL::IsCustomFormatAvailable(nullptr, 'S'), 0);
}

TEST(CustomURL, BuildsNamesFromTheFieldsOfATime) {
  const CGPSTime noon2000(2000, 1, 1, 12, 0, 0.0);
  const CGPSTime march2007(2007, 3, 5, 14, 2, 9.0);
  struct Case {
    const CGPSTime& time;
    const char* station;
    const char* urlTemplate;
    const char* extra;
    const char* expected;
  };
  // Hours are letters counted from a = 0, so 12 gives "m" and 14 gives "o". 5 March 2007 is day 31
  // + 28 + 5 = 64. A width pads but does not cut: %6Y gives "002007", %2Y still "2007". Extra
  // letters stay in the name as fields without their width, as does %S when the station is null.
  const Case cases[] = {
      {noon2000, "BRUX", "%S%j%H.%y", nullptr, "BRUX001m.00"},
      {march2007, "BRUX", "%Y%2m%2d", nullptr, "20070305"},
      {march2007, "x", "%3H", nullptr, "  o"},
      {march2007, "x", "%X", "X", "%X"},
      {march2007, "x", "%4X", "X", "%X"},
      {march2007, nullptr, "%S/%D.%M/%G", nullptr, "%S/5.3/1417"},
      {march2007, "x", "%5G|%6Y|%2Y|%y|%3y", nullptr, "01417|002007|2007|07|007"},
      {march2007, "x", "%d%m|%3d|%4j|%U|%W|%w|%2w", nullptr, "0503| 05| 064|10|11|1|01"},
      {march2007, "x", "%a %b|%5a", nullptr, "Mon Mar|  Mon"},
      {march2007, "x", "%3D|%2M|%1d|%4S", nullptr, "005|03|05|x"},
      {march2007, "x", "%Q", nullptr, ""},
      {march2007, "x", "end%", nullptr, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CCustomURL::BuildCustomURL(c.time, c.station, c.urlTemplate, c.extra), c.expected) << c.urlTemplate;
  }
}

TEST(CustomURL, ReadsATimeBackFromAName) {
  struct Case {
    const char* urlTemplate;
    const char* text;
    bool ok;
    int year, month, day, hour;
  };
  // Fields missing from the template keep the values of the start time: "2007064" becomes 5 March
  // 2007, still at 14:30:15. The hour letter "c" gives 2, while "y" would be 24 and is refused.
  // Reading takes no widths, so %2Y fails.
  const Case cases[] = {
      {"%Y%j", "2007064", true, 2007, 3, 5, 14},
      {"%Y%j", "2007367", false, 2007, 1, 1, 0},
      {"xx%y-%m-%dT%H", "ab07-03-05Tc", true, 2007, 3, 5, 2},
      {"%Y%M%D", "2008 2 9", true, 2008, 2, 9, 14},
      {"%H", "y", false, 0, 0, 0, 0},
      {"%Y", "1979", false, 0, 0, 0, 0},
      {"%Y%j", "2007", false, 0, 0, 0, 0},
      {"%S%j", "BRUX064", false, 0, 0, 0, 0},
      {"%2Y", "2007", false, 0, 0, 0, 0},
      {"%Yab", "2007a", false, 0, 0, 0, 0},
      {"%Y", "20x7", false, 0, 0, 0, 0},
      {"%Y%U", "200710", true, 2007, 3, 12, 14},
      {"%Y-%W", "2007-01", true, 2007, 1, 8, 14},
      {"%Y%W", "200753", false, 0, 0, 0, 0},
      {"%Y%m%d", "20070332", false, 0, 0, 0, 0},
      {"%y%M", "0713", false, 0, 0, 0, 0},
      {"%S", "BRUX", false, 0, 0, 0, 0},
      {"%w", "1", false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.urlTemplate << " <- " << c.text);
    CGPSTime time(2000, 1, 1, 14, 30, 15.0);
    EXPECT_EQ(CCustomURL::ExtractTimeFromString(time, c.urlTemplate, c.text), c.ok);
    // In refused rows the date columns are mere fillers and are not compared.
    if (!c.ok) continue;
    int y, mo, d, h, mi;
    double s;
    time.GetAsDate(y, mo, d, h, mi, s);
    EXPECT_EQ(y, c.year);
    EXPECT_EQ(mo, c.month);
    EXPECT_EQ(d, c.day);
    EXPECT_EQ(h, c.hour);
    EXPECT_EQ(mi, 30);
    EXPECT_NEAR(s, 15.0, 1e-6);
  }

  CGPSTime time(2007, 3, 5, 6, 0, 0.0);
  EXPECT_TRUE(CCustomURL::ExtractTimeFromString(time, "%G", "1042"));
  EXPECT_EQ(time.GetGPSWeek(), 1042);
  // %G replaces the week and keeps the place within it. 5 March 2007 is a Monday, one day after
  // the start of the GPS week, so 86400 + 21600 seconds remain.
  EXPECT_NEAR(time.GetGPSSecond(), 86400.0 + 6 * 3600.0, 1e-6);
  EXPECT_FALSE(CCustomURL::ExtractTimeFromString(time, nullptr, "x"));
  EXPECT_FALSE(CCustomURL::ExtractTimeFromString(time, "%Y", nullptr));
}

}  // namespace
