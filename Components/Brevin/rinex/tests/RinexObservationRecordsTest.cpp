/*
 * Feeds text lines to ObservationRecordParser one at a time and checks what it hands to its sink.
 * Two helpers lay out epoch and value lines in fixed columns, and Feed joins a header, a reader
 * state, a recording sink and a parser, keeping the byte offset that goes with each line. An epoch
 * reaches the sink once its value lines are in, or from finish() when only trailing values are
 * absent. Errors stay in the parser as a status, a code and a text. The last test takes the header
 * from a whole file and passes its state on to the parser.
 */
#include "Components/Brevin/rinex/RinexObservationRecords.h"

#include "Components/Brevin/rinex/RinexHeaderRead.h"

#include "platform/text/CrtFormat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace RinexRaw;

// Keeps copies of what the parser reports, so a test can look at it after later lines have been
// fed. Event lines arrive as string views and are turned into strings, because a view does not own
// its text.
struct Recorder : ObservationRecordSink {
  std::vector<_EPOCH> epochs;
  std::vector<std::pair<std::int32_t, std::uint32_t>> markers;
  std::vector<std::string> eventLines;
  int kinematic = 0;
  void onEpoch(_EPOCH& epoch) override { epochs.push_back(epoch); }
  void onNewMarker(std::int32_t flag, std::uint32_t motion) override { markers.emplace_back(flag, motion); }
  void onEventHeaderLine(std::int32_t, std::string_view line) override { eventLines.emplace_back(line); }
  void onKinematic() override { ++kinematic; }
};

// An epoch line and, beyond twelve satellites, its continuation lines.
std::vector<std::string> epochLines(int year, int month, int day, int hour, int minute, double seconds, int flag,
                                    const std::vector<std::string>& satellites, const char* clock = "") {
  std::vector<std::string> lines;
  // The parts add up to 32 characters: date and hour fields 15, seconds 11, two blanks, the flag
  // at index 28 and a three-column count. Tests that write event lines by hand put 28 blanks
  // before the flag for the same reason.
  std::string first = platform::text::crtFormat(" %02d %2d %2d %2d %2d%11.7f  %d%3d", year % 100, month, day, hour,
                                                 minute, seconds, flag, static_cast<int>(satellites.size()));
  std::string list;
  std::size_t i = 0;
  for (; i < satellites.size() && i < 12; ++i) list += satellites[i];
  // Twelve names of three characters fill 36 columns. Shorter lists are padded to that width so
  // the clock text starts at index 68 however many satellites there are.
  list.resize(36, ' ');
  lines.push_back(first + list + clock);
  while (i < satellites.size()) {
    // Continuation lines leave the 32 columns of date, flag and count blank, so their names stand
    // under those of the first line.
    std::string more(32, ' ');
    for (std::size_t onLine = 0; onLine < 12 && i < satellites.size(); ++onLine, ++i) more += satellites[i];
    lines.push_back(more);
  }
  return lines;
}

// One value takes 16 columns: 14 for the number with three decimals, one for loss of lock and one
// for strength. Fields can therefore be joined without separators, and 110.5 with strength 7 gives
// "       110.500 7".
std::string field(double value, char lli = ' ', char strength = ' ') {
  return platform::text::crtFormat("%14.3f%c%c", value, lli, strength);
}

// Everything one parser needs, held together for a test. The sink is declared before the parser
// and so is destroyed after it.
struct Feed {
  _OBSERVATION_HEADER header;
  HeaderReaderState state;
  Recorder sink;
  std::unique_ptr<ObservationRecordParser> parser;
  std::uint64_t offset = 0;

  explicit Feed(std::vector<std::uint16_t> types, double shortestMs = 1000.0) {
    header.observationTypeList = std::move(types);
    state.numberOfTypes = header.observationTypeList.size();
    state.shortestIntervalMs = shortestMs;
    // Built last, when the type list, its size and the shortest interval are already in place for
    // the parser to work with.
    parser = std::make_unique<ObservationRecordParser>(header, state, sink);
  }
  // Stops at the first refused line, so the status and error text a test then reads belong to that
  // line. The offset advances by the length plus two, as if each line ended in CR LF: a
  // 68-character line puts the next one at 70.
  bool lines(const std::vector<std::string>& text) {
    for (const auto& l : text) {
      if (!parser->feedLine(l, offset)) return false;
      offset += l.size() + 2;
    }
    return true;
  }
};

TEST(RinexObservationRecords, FourteenSatellitesOverTwoLinesWithClockOffset) {
  std::vector<std::string> sats = {"G01", "G02", "G03", "G04", "G05", "G06", "G07",
                                   "G08", "G09", "G10", "G11", "G12", "R05", "S20"};
  Feed feed({kC1});
  auto lines = epochLines(2021, 1, 1, 0, 0, 0.0, 0, sats, "   0.000123456");
  // One type per satellite means one value line each. The values rise by one from 20000000, so
  // satellite 13, first named on the continuation line, must hold 20000013 if the order was kept.
  for (int i = 0; i < 14; ++i) lines.push_back(field(20000000.0 + i));
  ASSERT_TRUE(feed.lines(lines));
  ASSERT_EQ(feed.sink.epochs.size(), 1u);
  const auto& e = feed.sink.epochs[0];
  EXPECT_DOUBLE_EQ(e.clockOffset, 0.000123456);
  ASSERT_EQ(e.satellites.size(), 14u);
  EXPECT_EQ(e.satellites[12].prn, (_PRN{kSystemGlonass, 5}));
  // An S number is moved up by 100 and filed under GPS, so S20 becomes 120, while R05 keeps its
  // number under the GLONASS system.
  EXPECT_EQ(e.satellites[13].prn, (_PRN{kSystemGps, 120}));
  EXPECT_DOUBLE_EQ(e.satellites[13].items[0].value, 20000013.0);
}

TEST(RinexObservationRecords, GeostationaryAndUnknownSystemsKeepTheirColumns) {
  Feed feed({kC1});
  auto lines = epochLines(2021, 1, 1, 0, 0, 0.0, 0, {"S20", "E11", "G07"});
  for (int i = 0; i < 3; ++i) lines.push_back(field(1.0 + i));
  ASSERT_TRUE(feed.lines(lines));
  ASSERT_EQ(feed.sink.epochs.size(), 1u);
  const auto& s = feed.sink.epochs[0].satellites;
  EXPECT_EQ(s[0].prn, (_PRN{kSystemGps, 120}));
  // A system letter without a constant of its own is coded as a base plus the letter, with the
  // number unchanged. The satellite keeps its place in the list, so G07 is still third.
  EXPECT_EQ(s[1].prn, (_PRN{kSystemOtherBase + 'E', 11}));
  EXPECT_EQ(s[2].prn, (_PRN{kSystemGps, 7}));
}

TEST(RinexObservationRecords, ValueLinesPerSatelliteFollowTheTypeCount) {
  struct Case {
    std::size_t types;
    std::size_t linesPerSatellite;
  };
  // A line holds five values, so the lines per satellite are the type count divided by five and
  // rounded up: 5 types take 1 line, 7 take 2, and both 11 and 12 take 3.
  for (const Case c : {Case{5, 1}, Case{7, 2}, Case{11, 3}, Case{12, 3}}) {
    SCOPED_TRACE(c.types);
    Feed feed(std::vector<std::uint16_t>(c.types, kL1));
    auto lines = epochLines(2021, 1, 1, 0, 0, 0.0, 0, {"G01", "G02"});
    for (int sat = 0; sat < 2; ++sat) {
      std::size_t type = 0;
      for (std::size_t l = 0; l < c.linesPerSatellite; ++l) {
        std::string text;
        for (int j = 0; j < 5 && type < c.types; ++j, ++type) text += field(100.0 * sat + type, '1', '5');
        lines.push_back(text);
      }
    }
    ASSERT_TRUE(feed.lines(lines));
    ASSERT_EQ(feed.sink.epochs.size(), 1u);
    // The second satellite is the one looked at, because a wrong line count for the first would
    // shift its values. With 12 types its last value is 100 + 11 = 111.
    const auto& items = feed.sink.epochs[0].satellites[1].items;
    ASSERT_EQ(items.size(), c.types);
    EXPECT_DOUBLE_EQ(items.back().value, 100.0 + (c.types - 1));
    EXPECT_EQ(items.back().lossOfLock, 1);
    EXPECT_EQ(items.back().strength, 5);
  }
}

TEST(RinexObservationRecords, SevenTypesWithMissingValuesAndBlankLossOfLock) {
  Feed feed({kL1, kL2, kC1, kP1, kP2, kS1, kS2});
  auto lines = epochLines(2021, 1, 1, 0, 0, 0.0, 0, {"G01"});
  // The line ends after two fields, 32 characters, instead of being filled with blanks. A short
  // line must give the same result as blank columns.
  lines.push_back(field(110.5, ' ', '7') + field(220.25, '1', '6'));  // three missing at the end
  lines.push_back(std::string(16, ' ') + field(45.0));                // S1 missing, S2 given
  ASSERT_TRUE(feed.lines(lines));
  ASSERT_EQ(feed.sink.epochs.size(), 1u);
  const auto& items = feed.sink.epochs[0].satellites[0].items;
  EXPECT_DOUBLE_EQ(items[0].value, 110.5);
  EXPECT_EQ(items[0].lossOfLock, 0);
  EXPECT_EQ(items[0].strength, 7);
  EXPECT_EQ(items[1].lossOfLock, 1);
  // Indices 2 to 4 were cut off the first line and index 5 was blank on the second. Both kinds of
  // gap give zeros, and the S2 value behind them still lands at index 6.
  for (int missing : {2, 3, 4, 5}) {
    EXPECT_DOUBLE_EQ(items[missing].value, 0.0);
    EXPECT_EQ(items[missing].lossOfLock, 0);
    EXPECT_EQ(items[missing].strength, 0);
  }
  EXPECT_DOUBLE_EQ(items[6].value, 45.0);
}

TEST(RinexObservationRecords, EpochTimeGridAndPseudorangeCorrection) {
  struct Case {
    const char* name;
    double shortestMs;
    double seconds;
    double shift;
  };
  const std::vector<Case> cases = {
      {"10 Hz", 100.0, 0.1004, 0.0004},
      {"1 Hz", 1000.0, 1.3, 0.3},
      {"1 Hz late", 1000.0, 1.7, -0.3},
      {"20 Hz", 50.0, 0.0504, 0.0004},
      {"on the grid", 1000.0, 5.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Feed feed({kL1, kC1, kP2}, c.shortestMs);
    auto lines = epochLines(2021, 1, 1, 0, 0, c.seconds, 0, {"G01"});
    lines.push_back(field(1000.0) + field(22000000.0) + field(0.0));
    ASSERT_TRUE(feed.lines(lines));
    ASSERT_EQ(feed.sink.epochs.size(), 1u);
    const auto& e = feed.sink.epochs[0];
    EXPECT_NEAR(e.gridShiftSeconds, c.shift, 1e-9);
    // The epochs lie just after midnight, so the milliseconds of the day are simply the grid time:
    // 0.1004 s less 0.0004 s gives 100 ms.
    EXPECT_NEAR(e.time.GetMjdFractMilliseconds(), (c.seconds - c.shift) * 1000.0, 1e-6);
    const auto& items = e.satellites[0].items;
    EXPECT_DOUBLE_EQ(items[0].value, 1000.0);  // phase unchanged
    // A range is reduced by the shift times the speed of light. For 0.0004 s that is 119916.9832
    // m, which turns 22000000 into 21880083.0168. A value of zero is left out of this, or a
    // missing range would look like a measured one.
    EXPECT_NEAR(items[1].value, 22000000.0 - c.shift * 299792458.0, 1e-6);
    EXPECT_DOUBLE_EQ(items[2].value, 0.0);  // a missing range stays missing
  }
}

TEST(RinexObservationRecords, NewSiteEventWithoutDateStartsAMarker) {
  Feed feed({kL1});
  // Flag 3 at index 28 with a count of 2: the two lines after it are handed over as header lines,
  // and the third is read as an epoch again. The blank date columns are accepted for an event.
  std::vector<std::string> lines = {std::string(28, ' ') + "3  2",
                                    "NEWSITE                                                     MARKER NAME",
                                    "moved                                                       COMMENT"};
  auto epoch = epochLines(2021, 1, 1, 0, 0, 30.0, 0, {"G01"});
  lines.insert(lines.end(), epoch.begin(), epoch.end());
  lines.push_back(field(5.0));
  ASSERT_TRUE(feed.lines(lines));
  ASSERT_EQ(feed.sink.markers.size(), 1u);
  EXPECT_EQ(feed.sink.markers[0], (std::pair<std::int32_t, std::uint32_t>{3, kStatic}));
  ASSERT_EQ(feed.sink.eventLines.size(), 2u);
  EXPECT_NE(feed.sink.eventLines[0].find("MARKER NAME"), std::string::npos);
  EXPECT_EQ(feed.sink.epochs.size(), 1u);
}

TEST(RinexObservationRecords, EventFlagsAndYears) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int status;
    std::size_t epochs;
  };
  auto kinematic = epochLines(2021, 1, 1, 0, 0, 0.0, 2, {"G01"});
  kinematic.resize(1);
  // The year field is three columns wide, which lets 150 be written and then refused with status
  // 20. Flag 9 and a line without numbers get the same status, while the two-digit years pass.
  const std::vector<Case> cases = {
      {"flag 9", {std::string(28, ' ') + "9  0"}, 20, 0},
      {"no numbers", {std::string(28, ' ') + "x"}, 20, 0},
      {"year 150", {"150  1  1  0  0  0.0000000  0  1G01", field(1.0)}, 20, 0},
      {"year 99", {" 99  1  1  0  0  0.0000000  0  1G01", field(1.0)}, 0, 1},
      {"year 05", {" 05  1  1  0  0  0.0000000  0  1G01", field(1.0)}, 0, 1},
      {"moving with date", kinematic, 0, 0},
      {"flag 6 lines passed over", {std::string(28, ' ') + "6  1", " 21  1  1  0  0  0.0000000  0  1G01"}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Feed feed({kL1});
    // The result is ignored on purpose, since some cases are refused and others are not; the
    // status tells them apart.
    feed.lines(c.lines);
    EXPECT_EQ(feed.parser->status(), c.status);
    EXPECT_EQ(feed.sink.epochs.size(), c.epochs);
  }
  // Both years go through one parser, the later one second: 99 is taken as 1999 and 05 as 2005.
  Feed years({kL1});
  years.lines({" 99  1  1  0  0  0.0000000  0  1G01", field(1.0), " 05  1  1  0  0  0.0000000  0  1G01", field(1.0)});
  ASSERT_EQ(years.sink.epochs.size(), 2u);
  EXPECT_EQ(years.sink.epochs[0].time, mjd::time(1999, 1, 1, 0, 0, 0.0));
  EXPECT_EQ(years.sink.epochs[1].time, mjd::time(2005, 1, 1, 0, 0, 0.0));
  Feed moving({kL1});
  moving.lines(kinematic);
  // The line announces one more, which is not fed. Both the kinematic call and the moving marker
  // therefore come from the event line itself.
  EXPECT_EQ(moving.sink.kinematic, 1);
  ASSERT_EQ(moving.sink.markers.size(), 1u);
  EXPECT_EQ(moving.sink.markers[0].second, kMoving);
}

TEST(RinexObservationRecords, DamageKeepsTheFirstErrorWithItsText) {
  Feed number({kL1});
  auto lines = epochLines(2021, 1, 1, 0, 0, 0.0, 0, {"G01"});
  lines.push_back("     12x45.000  ");
  EXPECT_FALSE(number.lines(lines));
  EXPECT_EQ(number.parser->status(), 3);
  EXPECT_EQ(number.parser->errorCode(), 1u);
  // The error text holds the number field without its surrounding blanks, and the first failure
  // gives status 3 with code 1.
  EXPECT_EQ(number.parser->errorText(), "Invalid number found : 12x45.000");

  Feed date({kL1});
  EXPECT_FALSE(date.lines({" 21 13  1  0  0  0.0000000  0  1G01"}));
  EXPECT_EQ(date.parser->status(), 20);
  // Month 13 is refused with status 20, unlike a bad number. The year has already been widened
  // from 21 to 2021 when the text is made.
  EXPECT_EQ(date.parser->errorText(), "Invalid date found :  2021 13 01 00 00  0.0000000");

  Feed longLine({kL1});
  auto tooLong = epochLines(2021, 1, 1, 0, 0, 0.0, 0, {"G01"});
  // The line is all blank, so no bad number can be the cause of the refusal; 161 characters are
  // simply too many.
  tooLong.push_back(std::string(161, ' '));
  EXPECT_FALSE(longLine.lines(tooLong));
  EXPECT_EQ(longLine.parser->status(), 3);
}

TEST(RinexObservationRecords, FileCutInsideAnEpochKeepsTheEarlierOnes) {
  Feed feed({kL1, kC1});
  std::vector<std::string> lines;
  for (int second : {0, 30, 60}) {
    auto epoch = epochLines(2021, 1, 1, 0, 0, second, 0, {"G01", "G02"});
    lines.insert(lines.end(), epoch.begin(), epoch.end());
    lines.push_back(field(1.0) + field(2.0));
    lines.push_back(field(3.0) + field(4.0));
  }
  // Takes away the second satellite's only value line in the third epoch. That satellite has no
  // values at all, so finish() drops the epoch, keeps the two before it and leaves the status at
  // 0.
  lines.pop_back();
  ASSERT_TRUE(feed.lines(lines));
  feed.parser->finish();
  EXPECT_EQ(feed.sink.epochs.size(), 2u);
  EXPECT_FALSE(feed.parser->epochPending());
  EXPECT_EQ(feed.parser->status(), 0);

  // Eleven types: the last satellite's blank third line left out at the end of the file.
  Feed eleven(std::vector<std::uint16_t>(11, kL1));
  auto last = epochLines(2021, 1, 1, 0, 0, 0.0, 0, {"G01"});
  // Eleven types need three lines and only two are given. The epoch waits until finish() shows
  // that no more input is coming, and is then handed over with zeros for the types of the third
  // line.
  last.push_back(field(1.0) + field(2.0) + field(3.0) + field(4.0) + field(5.0));
  last.push_back(field(6.0));
  ASSERT_TRUE(eleven.lines(last));
  EXPECT_TRUE(eleven.sink.epochs.empty());
  eleven.parser->finish();
  ASSERT_EQ(eleven.sink.epochs.size(), 1u);
  EXPECT_DOUBLE_EQ(eleven.sink.epochs[0].satellites[0].items[5].value, 6.0);
  EXPECT_DOUBLE_EQ(eleven.sink.epochs[0].satellites[0].items[10].value, 0.0);
}

TEST(RinexObservationRecords, PublicObservationFileReadsEveryEpoch) {
  // Opened in binary so that positions in the string are byte offsets in the file, which is what
  // feedLine is given.
  std::ifstream in(std::string(TERRAK_TESTDATA_DIR) + "/gnss/obs/delf0010.21o", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string text = whole.str();
  _FILEHEADER header;
  HeaderReaderState state;
  int status = 0;
  // Only the first 16 KiB go to the header reader. The state it fills is then passed to the
  // parser, so this must come before any data line.
  ASSERT_TRUE(ReadHeader(text.substr(0, 16384), header, state, &status));
  Recorder sink;
  ObservationRecordParser parser(std::get<_OBSERVATION_HEADER>(header.record), state, sink);
  std::size_t at = text.find("END OF HEADER");
  ASSERT_NE(at, std::string::npos);
  // Moves past the rest of the label's line to the first data line. The loop below also takes a
  // last line that has no line end.
  at = text.find('\n', at) + 1;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    ASSERT_TRUE(parser.feedLine(std::string_view(text).substr(at, end - at), at)) << parser.errorText();
    at = end + 1;
  }
  parser.finish();
  EXPECT_EQ(parser.status(), 0);
  ASSERT_EQ(sink.epochs.size(), 105u);
  const auto& first = sink.epochs.front();
  ASSERT_EQ(first.satellites.size(), 20u);
  EXPECT_EQ(first.satellites[0].prn, (_PRN{kSystemGps, 7}));
  EXPECT_EQ(first.satellites[6].prn, (_PRN{kSystemGlonass, 24}));
  const auto& items = first.satellites[0].items;
  ASSERT_EQ(items.size(), 7u);
  EXPECT_DOUBLE_EQ(items[0].value, 126298057.858);
  EXPECT_EQ(items[0].lossOfLock, 0);
  EXPECT_EQ(items[0].strength, 6);
  EXPECT_DOUBLE_EQ(items[1].value, 98414080.647);
  EXPECT_EQ(items[1].lossOfLock, 4);
  EXPECT_EQ(items[1].strength, 3);
  EXPECT_DOUBLE_EQ(items[6].value, 22.0);
  EXPECT_EQ(items[6].lossOfLock, 4);  // "22.0004": the digit stands in the loss-of-lock column
  EXPECT_EQ(items[6].strength, 0);
  // From midnight, 104 steps of 30 seconds are 3,120 seconds, or 52 minutes, which agrees with the
  // 105 epochs counted above.
  EXPECT_EQ(sink.epochs.back().time, mjd::time(2021, 1, 1, 0, 52, 0.0));
}

}  // namespace
