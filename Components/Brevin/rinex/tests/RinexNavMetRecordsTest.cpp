/*
 * Feeds RINEX data lines one at a time to the navigation and meteorological parsers and compares
 * the records they collect. The lines come from sample files with the header cut off, or are
 * written out here for cases such as version 1 records, bad dates and records cut short. A
 * navigation parser is told the file type and version because these decide how many lines make a
 * record and how a bad year is treated. The meteorological parser instead needs the list of types
 * from the header, as that list gives the meaning of each column.
 */
#include "Components/Brevin/rinex/RinexNavMetRecords.h"

#include "Components/Basics/MjdTime.h"
#include "Components/Brevin/rinex/RinexHeaderRead.h"
#include "Components/Brevin/rinex/tests/RinexTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace RinexRaw;

std::string fileText(const std::string& relative) { return rinextest::contents(rinextest::kGnss + relative); }

// The lines after "END OF HEADER", without line ends.
std::vector<std::string> dataLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = text.find("END OF HEADER");
  if (at == std::string::npos) return lines;
  at = text.find('\n', at) + 1;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // The last line may lack its line end; it then runs to the end of the text.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    // Files with CR LF would otherwise leave a CR at the end of the line given to the parser.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

double mjdOf(int year, int month, int day, int hour, int minute, double seconds) {
  return mjd::time(year, month, day, hour, minute, seconds).GetAsMjd();
}

TEST(RinexNavMetRecords, GpsNavigationFile) {
  const std::string text = fileText("nav/cbw10010.21n");
  NavigationRecordParser parser(kNavigation, 2);
  for (const auto& line : dataLines(text)) ASSERT_TRUE(parser.feedLine(line)) << parser.errorText();
  ASSERT_EQ(parser.gps.size(), 187u);
  const auto& first = parser.gps.front();
  EXPECT_EQ(first.satellite, 1u);
  // Times are days, so the tolerance of 1e-9 is about 0.09 milliseconds.
  EXPECT_NEAR(first.timeOfClock, mjdOf(2021, 1, 1, 2, 0, 0.0), 1e-9);
  EXPECT_DOUBLE_EQ(first.clockBias, 7.874774746600e-04);
  EXPECT_DOUBLE_EQ(first.clockDrift, -5.911715561520e-12);  // touching the field before it
  // The orbit values are numbered in file order, four to a line, starting on the line after the
  // clock values. Index 23 is thus the last value of the sixth such line, and the transmission
  // time comes after it.
  EXPECT_DOUBLE_EQ(first.orbit[0], 52.0);
  EXPECT_DOUBLE_EQ(first.orbit[1], -73.625);
  EXPECT_DOUBLE_EQ(first.orbit[23], 52.0);
  EXPECT_DOUBLE_EQ(first.transmissionTime, 432978.0);
  EXPECT_EQ(parser.gps.back().satellite, 30u);
  EXPECT_DOUBLE_EQ(parser.gps.back().clockBias, -3.621461801230e-04);
}

TEST(RinexNavMetRecords, VersionOneNavigationHasSevenLines) {
  std::vector<std::string> lines = {
      " 5 95  1  1  0  0  0.0 1.000000000000D-04 2.000000000000D-12 0.000000000000D+00"};
  for (int l = 1; l <= 6; ++l) {
    lines.push_back("    " + std::to_string(l) + ".000000000000D+00 0.000000000000D+00 0.000000000000D+00" +
                    " 9.000000000000D+00");
  }
  lines.push_back(" 6 95  1  1  2  0  0.0 3.000000000000D-04 0.000000000000D+00 0.000000000000D+00");
  // Lines with a single value are enough to complete a record; the rest of the line may be absent.
  for (int l = 1; l <= 6; ++l) lines.push_back("    1.000000000000D+00");
  NavigationRecordParser parser(kNavigation, 1);
  for (const auto& line : lines) ASSERT_TRUE(parser.feedLine(line));
  ASSERT_EQ(parser.gps.size(), 2u);
  EXPECT_EQ(parser.gps[0].satellite, 5u);
  EXPECT_DOUBLE_EQ(parser.gps[0].orbit[20], 6.0);
  EXPECT_DOUBLE_EQ(parser.gps[0].orbit[23], 9.0);
  // Version 1 has no line for the transmission time, so it stays 0 and the next line already
  // starts satellite 6.
  EXPECT_DOUBLE_EQ(parser.gps[0].transmissionTime, 0.0);
  EXPECT_EQ(parser.gps[1].satellite, 6u);
  EXPECT_DOUBLE_EQ(parser.gps[1].clockBias, 3e-4);
}

TEST(RinexNavMetRecords, NavigationDamage) {
  NavigationRecordParser badDate(kNavigation, 2);
  EXPECT_FALSE(badDate.feedLine(" 5 21 02 30  0  0  0.0 1.000000000000D-04"));
  EXPECT_EQ(badDate.status(), 3);
  EXPECT_EQ(badDate.errorCode(), 2u);
  // The text shows the date as understood: the two-digit year 21 has become 2021, and February 30
  // is what makes it invalid.
  EXPECT_EQ(badDate.errorText(), "Invalid date found :  2021 02 30 00 00  0.0000000");

  NavigationRecordParser threeDigitYear(kNavigation, 2);
  // A year of three digits is an error with its own status in a GPS file. In the GLONASS file
  // below the same line is accepted by feedLine and just ends the reading.
  EXPECT_FALSE(threeDigitYear.feedLine(" 5 150  1  1  0  0  0.0 1.000000000000D-04"));
  EXPECT_EQ(threeDigitYear.status(), 20);

  NavigationRecordParser glonassYear(kGlonass, 2);
  EXPECT_TRUE(glonassYear.feedLine(" 5 150  1  1  0  0  0.0 1.000000000000D-04"));
  EXPECT_TRUE(glonassYear.ended());

  NavigationRecordParser cut(kNavigation, 2);
  EXPECT_TRUE(cut.feedLine(" 5 21  1  1  0  0  0.0 1.000000000000D-04"));
  EXPECT_TRUE(cut.feedLine("    1.000000000000D+00"));
  EXPECT_TRUE(cut.gps.empty());  // a record cut short is not kept half filled
}

TEST(RinexNavMetRecords, GlonassNavigationFile) {
  NavigationRecordParser parser(kGlonass, 2);
  for (const auto& line : dataLines(fileText("nav/dlf10010.21g"))) ASSERT_TRUE(parser.feedLine(line));
  ASSERT_EQ(parser.glonass.size(), 7u);
  const auto& first = parser.glonass.front();
  EXPECT_EQ(first.slot, 3u);
  // The file is named for the first day of 2021, but its first record belongs to the last quarter
  // hour of the day before.
  EXPECT_NEAR(first.timeOfClock, mjdOf(2020, 12, 31, 23, 45, 0.0), 1e-9);
  EXPECT_DOUBLE_EQ(first.clockBias, 2.833176404238e-05);
  EXPECT_DOUBLE_EQ(first.messageFrameTime, 86370.0);
  EXPECT_DOUBLE_EQ(first.x, 1.997111425781e+04);
  EXPECT_DOUBLE_EQ(first.frequencyNumber, 5.0);
  EXPECT_DOUBLE_EQ(first.z, -1.019199707031e+04);
  const auto& last = parser.glonass.back();
  EXPECT_EQ(last.slot, 16u);
  EXPECT_DOUBLE_EQ(last.clockBias, -9.754672646523e-06);
  EXPECT_DOUBLE_EQ(last.frequencyNumber, -1.0);
}

TEST(RinexNavMetRecords, MeteorologicalValuesFollowTheHeaderOrder) {
  const std::string text = fileText("met/abvi0010.15m");
  _FILEHEADER header;
  HeaderReaderState state;
  int status = 0;
  // The header has to be read first, since its type list is what the parser is built from.
  ASSERT_TRUE(ReadHeader(text, header, state, &status));
  const auto& met = std::get<_METEOROLOCICAL_HEADER>(header.record);
  ASSERT_EQ(met.meteoTypeList.size(), 7u);
  MeteorologicalRecordParser parser(met.meteoTypeList);
  for (const auto& line : dataLines(text)) parser.feedLine(line);
  ASSERT_EQ(parser.records.size(), 74u);
  const auto& last = parser.records.back();
  EXPECT_NEAR(last.time, mjdOf(2015, 1, 1, 23, 59, 0.0), 1e-9);
  EXPECT_DOUBLE_EQ(last.pr, 1019.8);
  EXPECT_DOUBLE_EQ(last.td, 25.8);
  EXPECT_DOUBLE_EQ(last.hr, 72.8);
  // The type constants are single bits that can be combined. Three of the seven columns have a
  // flag and a field here, while the values list keeps all seven in column order.
  EXPECT_EQ(last.present, unsigned(kPR | kTD | kHR));
  EXPECT_EQ(last.values, (std::vector<double>{1019.8, 25.8, 72.8, 4.8, 4.0, 0.0, 0.0}));

  // TD listed before PR: the first value is TD.
  MeteorologicalRecordParser swapped({kTD, kPR});
  swapped.feedLine(" 96  1  3  0 23 36  100.1  999.3");
  ASSERT_EQ(swapped.records.size(), 1u);
  EXPECT_DOUBLE_EQ(swapped.records[0].td, 100.1);
  EXPECT_DOUBLE_EQ(swapped.records[0].pr, 999.3);

  MeteorologicalRecordParser ends({kPR});
  ends.feedLine("150  1  3  0 23 36  999.3");
  // This line is well formed, but the year 150 before it has already ended the reading, so it adds
  // no record.
  ends.feedLine(" 96  1  3  0 23 36  999.3");
  EXPECT_TRUE(ends.ended());
  EXPECT_TRUE(ends.records.empty());
}

}  // namespace
