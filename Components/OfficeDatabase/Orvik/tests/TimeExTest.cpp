// CTimeEx against python3's datetime, under UTC and a zone with daylight saving.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "Components/OfficeDatabase/Orvik/TimeEx.h"
#include "tools/testsupport/TestSupport.h"

namespace {

using orvik::CTimeEx;

// Runs python3 with the expression list and returns one output line per expression.
std::vector<std::string> python(const std::string& program) {
  testsupport::TempDir dir;
  const std::string script = dir.write("expected.py", program);
  std::vector<std::string> lines;
  FILE* pipe = ::popen(("python3 " + script).c_str(), "r");
  // A missing python3 does not show here, since popen starts a shell; it shows as too few lines,
  // which the caller checks.
  if (!pipe) return lines;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    lines.push_back(text);
  }
  ::pclose(pipe);
  return lines;
}

// Goes through the local zone and whole seconds, so a fraction of a second is not visible in the
// result.
std::string fields(const CTimeEx& t) {
  const std::time_t time = t.GetTime();
  std::tm local{};
  localtime_r(&time, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// Six decimals of a day are steps of about 0.09 seconds, coarse enough to hide rounding noise in a
// Mjd.
std::string number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

class TimeExInZone : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { tzset(); }
  void TearDown() override { tzset(); }
  testsupport::ScopedEnv zone_{"TZ", GetParam()};
};

TEST_P(TimeExInZone, AgreesWithPythonDatetime) {
  // Each row: what this class gives, and the python3 expression that must print the same.
  struct Row {
    std::string ours;
    const char* expected;
  };
  CTimeEx round(2026, 6, 1, 10, 20, 45);
  // 45 seconds round the minute up and stay as they are: 10:20:45 becomes 10:21:45.
  round.Round(1);
  CTimeEx afternoon;
  afternoon.SetText("2003/04/05 7:30 PM", "%Y/%m/%d %H:%M %p");
  CTimeEx twoDigit;
  twoDigit.SetText("03/04/05", "%y/%m/%d");
  CTimeEx full;
  full.SetText("2003/04/05 06:07:08", "%Y/%m/%d %H:%M:%S");
  CTimeEx packedHalf;
  // The packed form is yymmdd.hhmmss with further digits as a fraction: 990315.1430055 is
  // 1999-03-15 14:30:05.5. A double of that size moves in steps of about 0.0001 seconds here, so
  // the row compares just the first decimal.
  packedHalf.SetPacked(990315.1430055);
  CTimeEx packed;
  packed.SetPacked(990315.143005);
  CTimeEx pivot70;
  // The two packed conversions read the year 70 differently: SetPacked gives 2070, PackedToMjd
  // 1970.
  pivot70.SetPacked(701231.0);
  CTimeEx gps;
  // Week 1000 starts 7000 days after 1980-01-06, that is on day 44244 + 7000 = 51244, or
  // 1999-03-07.
  const double gpsMjd = gps.SetGps(1000, 0);
  const std::vector<Row> rows = {
      {number(CTimeEx(2000, 1, 1, 0, 0, 0).Mjd()), "f'{(datetime(2000,1,1)-E).total_seconds()/86400:.6f}'"},
      {fields(CTimeEx(51544.5)), "str(E + timedelta(days=51544.5))"},
      {number(CTimeEx(51544.5).GetFraction()), "f'{0:.6f}'"},
      {number(gpsMjd), "f'{(datetime(1980,1,6)+timedelta(weeks=1000)-E).total_seconds()/86400:.6f}'"},
      {fields(gps), "str(datetime(1980,1,6)+timedelta(weeks=1000))"},
      {fields(packed), "str(datetime(1999,3,15,14,30,5))"},
      {number(packedHalf.GetFraction()).substr(0, 3), "'0.5'"},
      {fields(pivot70), "str(datetime(2070,12,31))"},
      {number(CTimeEx::PackedToMjd(701231.0)), "f'{(datetime(1970,12,31)-E).total_seconds()/86400:.6f}'"},
      {fields(full), "str(datetime(2003,4,5,6,7,8))"},
      {fields(twoDigit), "str(datetime(2003,4,5))"},
      {fields(afternoon), "str(datetime(2003,4,5,19,30))"},
      {round.Format("%H:%M", 0), "datetime(2026,6,1,10,21,45).strftime('%H:%M')"},
      {fields(round), "str(datetime(2026,6,1,10,21,45))"},
      {number(CTimeEx::CalendarToMjd(2024, 2, 29, 6, 0, 30.5)),
       "f'{(datetime(2024,2,29,6,0,30,500000)-E).total_seconds()/86400:.6f}'"},
  };
  // E is day zero of the Mjd count, which makes day 51544.5 noon on 2000-01-01.
  std::string program = "from datetime import datetime, timedelta\nE = datetime(1858, 11, 17)\n";
  for (const Row& row : rows) program += std::string("print(") + row.expected + ")\n";
  const std::vector<std::string> expected = python(program);
  ASSERT_EQ(expected.size(), rows.size()) << "python3 did not answer every row";
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].ours, expected[i]) << "row " << i;
}

TEST_P(TimeExInZone, GpsWeekStartsAtItsEpoch) {
  int week = -1;
  double seconds = -1;
  EXPECT_TRUE(CTimeEx(1980, 1, 6, 0, 0, 0).GetGps(week, seconds));
  EXPECT_EQ(week, 0);
  EXPECT_DOUBLE_EQ(seconds, 0);
  EXPECT_FALSE(CTimeEx(1980, 1, 5, 0, 0, 0).GetGps(week, seconds));
}

TEST_P(TimeExInZone, RoundModeZeroAddsASecondForHalfAFraction) {
  CTimeEx time;
  time.SetPacked(990315.1430055);
  // Mode 0 works on the second: 5.5 goes up to 6 and the fraction is cleared.
  time.Round(0);
  EXPECT_EQ(fields(time), "1999-03-15 14:30:06");
  EXPECT_EQ(time.GetFraction(), 0);
}

// Damaged texts and numbers give no valid date, but every conversion stays in range.
TEST_P(TimeExInZone, DamagedValuesStayInRange) {
  // Seventy digits overflow a 64-bit integer but still fit a double.
  const std::string huge(70, '3');
  struct Case {
    const char* text;
    const char* format;
  };
  const Case texts[] = {{huge.c_str(), "%s"}, {huge.c_str(), "%D"}, {"nan", "%D"}, {"-1e300", "%s"},
                        {huge.c_str(), "%Y/%m"}, {"", ""}};
  for (const Case& c : texts) {
    CTimeEx time;
    EXPECT_FALSE(std::isnan(time.SetText(c.text, c.format))) << c.text << " " << c.format;
  }
  // 1e300 and nan have no integer value to convert to, while 1e18 fits 64 bits and is still far
  // beyond any usable calendar date.
  for (double value : {1e300, -1e300, std::nan(""), 1e18}) {
    CTimeEx time;
    time.SetMjd(value);
    EXPECT_FALSE(std::isnan(time.SetPacked(value))) << value;
    EXPECT_FALSE(std::isnan(CTimeEx::PackedToMjd(value))) << value;
  }
}

// The expected texts name no zone, so both runs must give the same dates; the rows in April and
// June fall in Berlin's summer time.
INSTANTIATE_TEST_SUITE_P(Zones, TimeExInZone, ::testing::Values("UTC", "Europe/Berlin"));

// East of UTC is positive, also for zones less than an hour away.
TEST(TimeExZone, TimeZoneHoursKeepsItsSignNearUtc) {
  struct Case {
    const char* tz;
    double hours;
  };
  // POSIX writes the offset the other way round: XXX-5:45 is ahead of UTC and gives 5.75. For half
  // an hour the whole hours are 0, so the sign cannot come from them.
  const Case cases[] = {{"UTC", 0}, {"XXX-0:30", 0.5}, {"XXX+0:30", -0.5}, {"XXX-5:45", 5.75}, {"XXX+3", -3}};
  for (const Case& c : cases) {
    testsupport::ScopedEnv zone("TZ", c.tz);
    tzset();
    EXPECT_DOUBLE_EQ(CTimeEx::TimeZoneHours(), c.hours) << c.tz;
  }
  // The zones of the loop are gone by now, and the C library must read TZ again.
  tzset();
}

}  // namespace
