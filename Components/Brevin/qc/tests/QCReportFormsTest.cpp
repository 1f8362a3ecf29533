// The small text forms of the quality-control report: angles, voltage levels, satellite
// lists, durations and joined pairs.

#include "Components/Brevin/qc/QCReportText.h"
#include "Components/Brevin/qc/Qrd2QCBase.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// The second argument selects N/S (1) or E/W (0), and the sign shows in the letter alone; zero
// counts as positive. 0.5 rad is 28.64789 degrees: 0.64789 * 60 = 38.873 minutes and 0.873 * 60 =
// 52.40 seconds.
TEST(QCReportForms, AnglesAsDegreesMinutesAndSeconds) {
  const struct {
    double radians;
    int latitude;
    const char* text;
  } cases[] = {
      {-0.5, 1, "S 28 deg 38' 52.40\""},
      {0.5, 1, "N 28 deg 38' 52.40\""},
      {-0.5, 0, "W 28 deg 38' 52.40\""},
      {0.0767, 0, "E 4 deg 23' 40.51\""},
      {0.0, 1, "N 0 deg 00' 00.00\""},
  };
  for (const auto& c : cases) {
    CString text;
    CQrd2QCBase::Rad2DMSAsString(c.radians, c.latitude, text);
    EXPECT_EQ(text, c.text) << c.radians << " " << c.latitude;
  }
}

TEST(QCReportForms, VoltageLevelIndexes) {
  const struct {
    int code;
    int index;
  } cases[] = {{-128, 0}, {-2, 0}, {-1, 0}, {0, 1}, {1, 2}, {2, 2}, {3, 3}, {10, 3}, {11, 4}, {127, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(CQrd2QCBase::GetVoltLevelIndex(static_cast<std::int8_t>(c.code)), c.index) << c.code;
}

TEST(QCReportForms, SatelliteListsWrapBeforeTheEleventh) {
  std::set<long> eleven;
  for (long s = 1; s <= 11; ++s) eleven.insert(s);
  const struct {
    std::set<long> satellites;
    std::string text;
  } cases[] = {
      {{}, " 0 "},
      {{7}, " 1  G07"},
      {{3, 12, 31}, " 3  G03 G12 G31"},
      {eleven, "11  G01 G02 G03 G04 G05 G06 G07 G08 G09 G10\r\n" + std::string(37, ' ') + " G11"},
  };
  for (const auto& c : cases) EXPECT_EQ(qcreport::SatelliteListText(c.satellites), c.text) << c.text;
}

TEST(QCReportForms, DurationsAndJoinedPairs) {
  EXPECT_EQ(qcreport::DurationText(0.0), "00:00:00.00");
  EXPECT_EQ(qcreport::DurationText(1.5), "01:30:00.00");
  // The input is in hours. 52 / 60 has no exact binary form, so cutting off instead of rounding
  // could print 00:51:59.99. Hours run on past 24, as 100.25 shows.
  EXPECT_EQ(qcreport::DurationText(52.0 / 60.0), "00:52:00.00");
  EXPECT_EQ(qcreport::DurationText(100.25), "100:15:00.00");
  EXPECT_EQ(qcreport::Joined("A", "B"), "A / B");
  EXPECT_EQ(qcreport::Joined("", "B"), "B");
  EXPECT_EQ(qcreport::Joined("A", ""), "A");
  EXPECT_EQ(qcreport::Joined("", ""), "");
}

TEST(QCReportForms, StatusPeriodsAreBroughtToTenMilliseconds) {
  PQX_STATUS_PERIOD period;
  period.kind = 1;
  period.start = 59215.0 + 0.004 / 86400.0;   // 2021-01-01 00:00:00.004
  period.end = 59215.0 + 90.006 / 86400.0;     // 00:01:30.006
  // The duration is taken from the rounded ends: 90.01 - 0.00 = 90.01 s. The unrounded difference,
  // 90.002 s, would print as 00:01:30.00 and disagree with the times beside it.
  EXPECT_EQ(qcreport::StatusLine(5, period), "G05  2021-01-01 00:00:00.00  00:01:30.01  00:01:30.01\r\n");
}
