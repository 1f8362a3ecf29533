/*
 * Drives CRinexWrite through Start, record and header writes and End, then compares target file
 * bytes, the produced-file list and the error or warning text. Records collect in a body file
 * (target name plus ".rtp") in the temporary folder, and End puts them behind the header in the
 * target file, so tests may write the header before or after the records. A failed write shows up
 * in the error text after End, not in the return codes. The fixture supplies a private folder
 * mapped to drive T: and a fixed clock, so expected names, paths and dates can be literals.
 */
#include "Components/Brevin/rinex/RinexWrite.h"
#include "Components/Brevin/rinex/tests/RinexTestModel.h"
#include "platform/fs/DriveMap.h"

#include "platform/process/Clock.h"
#include "platform/text/Codepage.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace rinextest;

// Reads in binary mode so CR LF pairs reach the comparisons untouched. A file that cannot be
// opened yields an empty string, just like an empty file, so tests that care about the difference
// check existence or emptiness separately.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Splits at CR LF pairs only; a lone LF stays inside its line, where a comparison will expose it.
// A closing terminator adds no empty last line: "a\r\nb\r\n" gives "a" and "b".
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      // Text after the last terminator still counts as a line, so a file that ends without CR LF
      // does not lose its tail here.
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Finds header lines by the label that starts at offset 60. The whole rest of the line must match,
// so callers pass the label padded to 20 characters through label().
std::vector<std::string> linesLabelled(const std::string& text, const std::string& label) {
  std::vector<std::string> found;
  for (const std::string& line : linesOf(text)) {
    // The size test comes first because compare throws when its start offset lies beyond the end
    // of the string; observation records are often shorter than 60 characters.
    if (line.size() >= 60 && line.compare(60, std::string::npos, label) == 0) found.push_back(line);
  }
  return found;
}

// Pads to the 20 columns of a label, which with the 60 data columns gives an 80-column header
// line. A text longer than 20 characters would be cut.
std::string label(const std::string& text) {
  std::string padded = text;
  padded.resize(20, ' ');
  return padded;
}

// Sorted because directory iteration has no defined order, so results can be compared with literal
// lists. A missing folder, or a plain file at that name, gives an empty list.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::is_directory(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Shared set-up: target, temporary and kept folders below one test folder, none of them created
// here. Tests that start on an empty folder therefore also rely on the writer making its own
// folders.
class RinexWriteTest : public ::testing::Test {
 protected:
  // The clock stands still at fixedNow(), which keeps the run date in the PGM / RUN BY / DATE
  // header line the same on each run.
  RinexWriteTest() : clock_(fixedNow()), scopedClock_(clock_) {}

  // The folder strings end in a slash because file names are appended directly; code that removes
  // the folder itself spells the path without it.
  std::string target() const { return dir_.path() + "/target/"; }
  std::string temporary() const { return dir_.path() + "/tmp/"; }
  // The user's kept temporary folder, where bodies go when Start names no folder.
  std::string kept() const { return dir_.path() + "/kept/"; }
  // The letter picks the file type: 'o' observation, 'n' navigation, 'm' meteo, 'a' auxiliary. For
  // 'n' the name is trka0010.21n.
  std::string targetFile(char letter) const { return target() + "trka0010.21" + letter; }
  std::string bodyFile(char letter) const { return temporary() + "trka0010.21" + letter + ".rtp"; }
  // The same as the user reads them: drive paths, the test folder being drive T:.
  static std::string shownTargetFile(char letter) { return std::string("T:\\target\\trka0010.21") + letter; }
  static std::string shownBodyFile(char letter) { return std::string("T:\\tmp\\trka0010.21") + letter + ".rtp"; }

  // With newBody 0 the conversion continues a body that an earlier one kept. The assertion leaves
  // only this helper when it fails, so the calling test goes on and its next checks fail too.
  void start(CRinexWrite& writer, int newBody = 1, IRinexCommentContainer* comments = nullptr,
             IRinexCommentContainer* fixed = nullptr) {
    ASSERT_EQ(writer.Start(temporary(), target(), "trka0010.21", newBody, comments, fixed), S_OK);
  }

  // Must stay the first member: the drive mapping and the environment value below are built from
  // its path, and members are built in declaration order.
  testsupport::TempDir dir_;
  // Makes the test folder drive T:, which is why expected error texts read "T:\target\..." while
  // the file checks use the real paths.
  platform::fs::ScopedDrive drive_{'T', dir_.path()};
  // Points the kept folder into the test folder, so a Start without a temporary folder leaves its
  // bodies where the test can look for them.
  testsupport::ScopedEnv keptFolder_{"TERRAK_TEMP_DIR", dir_.path() + "/kept"};
  // Declared before scopedClock_, which is constructed from it; the reverse order of destruction
  // also removes the scoped clock first.
  platform::process::ManualClock clock_;
  platform::process::ScopedClock scopedClock_;
};

// The three files are written in the order observation, navigation, meteo but expected in the list
// as observation, meteo, navigation: the list does not follow the order of the writes.
TEST_F(RinexWriteTest, GoldenFilesAreWrittenByteForByteAndListed) {
  CRinexWrite writer;
  CRinexComment common;
  common.AddText("Converted from raw data of TRKA");
  CRinexCommentContainer comments;
  comments.SetComment(TargetCommon, &common);
  start(writer, 1, &comments);
  writeObservationFile(writer);
  writeNavigationFile(writer);
  writeMeteoFile(writer);

  CConvertedFiles produced;
  ASSERT_EQ(writer.End(&produced, 1), S_OK);
  CString error;
  writer.get_Error(error);
  EXPECT_EQ(error, "");

  const struct {
    char letter;
    const char* golden;
    FileTypeFlag flag;
  } files[] = {{'o', "rinex/trka0010.21o", FileTypeObservation},
               {'m', "rinex/trka0010.21m", FileTypeMeteo},
               {'n', "rinex/trka0010.21n", FileTypeNavigation}};
  std::int32_t count = 0;
  produced.get_Count(&count);
  // An assertion, not an expectation, because the loop indexes files[] by this count and a fourth
  // entry would read past its end.
  ASSERT_EQ(count, 3);
  for (std::int32_t i = 0; i < count; ++i) {
    const auto& expected = files[i];
    CString name;
    FileTypeFlag flag{};
    // Starting at 9 proves that get_FileData stores the zeros itself; with zeros here a call that
    // left the counters alone would pass unnoticed.
    std::uint32_t c1 = 9, c2 = 9, c3 = 9, c4 = 9;
    produced.get_FileData(i, name, &flag, &c1, &c2, &c3, &c4);
    EXPECT_EQ(name, targetFile(expected.letter));
    EXPECT_EQ(flag, expected.flag);
    EXPECT_EQ(c1 + c2 + c3 + c4, 0u);
    EXPECT_FALSE(std::filesystem::exists(bodyFile(expected.letter))) << "the body is deleted";

    const std::string actual = readBytes(name);
    const std::string golden = readBytes(testsupport::testdataPath(expected.golden));
    // On a mismatch the written bytes are saved as an artifact first, so the file can be compared
    // with the golden one after the test folder is gone.
    if (actual != golden) {
      std::ofstream(testsupport::artifactPath("written-" + std::filesystem::path(expected.golden).filename().string()), std::ios::binary)
          << actual;
    }
    EXPECT_EQ(actual, golden) << expected.golden;
  }
  EXPECT_EQ(namesIn(target()), (std::vector<std::string>{"trka0010.21m", "trka0010.21n", "trka0010.21o"}))
      << "only the finished targets are left";
}


// A writer has its file names only after a successful Start. A refused Start leaves it without
// names, so the header write after the two invalid calls still fails with E_FAIL.
TEST_F(RinexWriteTest, StartNeedsATargetFolderAndABaseName) {
  CRinexWrite writer;
  CRinexHeader header = makeHeader();
  EXPECT_EQ(writer.WriteNavigationHeader(&header, nullptr), E_FAIL) << "no names before Start";
  EXPECT_EQ(writer.Start(temporary(), target(), "", 1, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(writer.Start(temporary(), "", "trka0010.21", 1, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(writer.WriteNavigationHeader(&header, nullptr), E_FAIL);
  // The null header gives E_INVALIDARG although the writer has no names yet, which fixes that the
  // argument is checked before the state.
  EXPECT_EQ(writer.WriteNavigationHeader(nullptr, nullptr), E_INVALIDARG);

  // Without a temporary folder the body goes to the user's kept one.
  ASSERT_EQ(writer.Start("", target(), "trka0010.21", 1, nullptr, nullptr), S_OK);
  ASSERT_EQ(writer.WriteNavigationHeader(&header, nullptr), S_OK);
  CConvertedFiles produced;
  // Ending with 0 keeps the body. It exists although no navigation record was written, so the
  // header write alone is enough to bring both files about.
  writer.End(&produced, 0);
  EXPECT_TRUE(std::filesystem::exists(targetFile('n')));
  EXPECT_FALSE(std::filesystem::exists(bodyFile('n')));
  EXPECT_TRUE(std::filesystem::exists(kept() + "trka0010.21n.rtp"));
}

// Bodies are named after the base name alone, so two conversions of one name share them:
// the second must wait for the first instead of writing into (or deleting) its bodies.
TEST_F(RinexWriteTest, ConversionsOfOneNameAtOnceTakeTurnsOnTheirBodies) {
  // Repeated because the way two threads interleave differs from run to run; a single round could
  // pass by luck.
  constexpr int kRounds = 6;
  for (int round = 0; round < kRounds; ++round) {
    // Each thread writes only the slot of its own side and the slots are read after both joins, so
    // they need no lock.
    std::string written[2];
    CString errors[2];
    std::vector<std::thread> conversions;
    for (int side = 0; side < 2; ++side) {
      conversions.emplace_back([&, side] {
        // The targets differ by round and side, as in target/0a/ and target/0b/, while both
        // writers use the same temporary folder. The bodies are thus the one thing the two
        // conversions compete for.
        const std::string folder = target() + std::to_string(round) + (side == 0 ? "a/" : "b/");
        std::filesystem::create_directories(folder);
        CRinexWrite writer;
        if (writer.Start(temporary(), folder, "trka0010.21", 1, nullptr, nullptr) != S_OK) return;
        writeObservationFile(writer);
        writeNavigationFile(writer);
        CConvertedFiles produced;
        writer.End(&produced, 1);
        writer.get_Error(errors[side]);
        written[side] = readBytes(folder + "trka0010.21o") + readBytes(folder + "trka0010.21n");
      });
    }
    for (std::thread& conversion : conversions) conversion.join();
    EXPECT_EQ(errors[0], "") << "round " << round;
    EXPECT_EQ(errors[1], "") << "round " << round;
    // Guards the comparison below: if both sides had failed to start, two empty strings would
    // compare equal.
    EXPECT_FALSE(written[0].empty());
    EXPECT_EQ(written[0], written[1]) << "round " << round << ": one conversion took the other's records";
  }
  EXPECT_FALSE(std::filesystem::exists(bodyFile('o')));
  EXPECT_FALSE(std::filesystem::exists(bodyFile('n')));
}

// Without optional data the header is exactly three lines of 80 columns, each ended by CR LF. End
// also accepts a null list when the caller does not want the produced files.
TEST_F(RinexWriteTest, ANavigationHeaderWithoutOptionalDataHasOnlyItsFixedLines) {
  CRinexWrite writer;
  start(writer);
  CRinexHeader header = makeHeader();
  ASSERT_EQ(writer.WriteNavigationHeader(&header, nullptr), S_OK);
  writer.End(nullptr, 0);
  EXPECT_EQ(readBytes(targetFile('n')),
            "     2.10           NAVIGATION DATA                         RINEX VERSION / TYPE\r\n"
            "Brevin 2.10         Office              2021 03 04 05:06    PGM / RUN BY / DATE \r\n"
            "                                                            END OF HEADER       \r\n");
}

// Two kinds of missing value are told apart: antenna height, position and first time keep a blank
// labelled line, while interval and leap seconds drop their line altogether.
TEST_F(RinexWriteTest, ObservationHeaderLinesOfUnsetAndLargeValues) {
  CRinexWrite writer;
  start(writer);
  CRinexHeader header;  // no times, no position
  CGPSSite site;        // no antenna height, no wavelength factors
  // Adds eleven types. A line holds the count in 6 columns and nine types of 6 columns, 60 in all,
  // so T2 and S2 move to a second line whose count columns stay blank.
  for (int type = ObsC1; type <= ObsS2; ++type) site.AddObservType(static_cast<ObservationType>(type));
  CObservationOptionalData optional;
  // Counts are printed in fields of 6 columns, so 999999 is the largest that fits. The seven
  // digits of 1000000 make the writer drop the satellite count and the per-satellite lines rather
  // than print shifted columns.
  for (int i = 0; i < 1000000; ++i) optional.IncrementSatObsCounter(5, ObsL1);
  ASSERT_EQ(writer.WriteObservationHeader(&header, &site, &optional), S_OK);
  writer.End(nullptr, 0);
  const std::string text = readBytes(targetFile('o'));

  EXPECT_EQ(linesLabelled(text, label("ANTENNA: DELTA H/E/N")),
            std::vector<std::string>{std::string(60, ' ') + label("ANTENNA: DELTA H/E/N")});
  EXPECT_EQ(linesLabelled(text, label("APPROX POSITION XYZ")),
            std::vector<std::string>{std::string(60, ' ') + label("APPROX POSITION XYZ")});
  EXPECT_EQ(linesLabelled(text, label("WAVELENGTH FACT L1/2")),
            std::vector<std::string>{"     0     0" + std::string(48, ' ') + label("WAVELENGTH FACT L1/2")});
  EXPECT_EQ(linesLabelled(text, label("TIME OF FIRST OBS")),
            std::vector<std::string>{std::string(60, ' ') + label("TIME OF FIRST OBS")});
  EXPECT_EQ(linesLabelled(text, label("# / TYPES OF OBSERV")),
            (std::vector<std::string>{
                "    11    C1    P1    L1    D1    T1    S1    P2    L2    D2" + label("# / TYPES OF OBSERV"),
                "          T2    S2" + std::string(42, ' ') + label("# / TYPES OF OBSERV")}));
  EXPECT_TRUE(linesLabelled(text, label("# OF SATELLITES")).empty()) << "a count of 1000000 does not fit";
  EXPECT_TRUE(linesLabelled(text, label("PRN / # OF OBS")).empty());
  EXPECT_TRUE(linesLabelled(text, label("INTERVAL")).empty());
  EXPECT_TRUE(linesLabelled(text, label("LEAP SECONDS")).empty());
}

// Nine types fill the line exactly (6 + 9 * 6 = 60), so no empty continuation line may follow.
// ObsUncoded is not counted either: the count reads 9, not 10.
TEST_F(RinexWriteTest, NineTypesFitOneLineAndUncodedTypesAreLeftOut) {
  CRinexWrite writer;
  start(writer);
  CRinexHeader header = makeHeader();
  CGPSSite site;
  for (int type = ObsC1; type <= ObsD2; ++type) site.AddObservType(static_cast<ObservationType>(type));
  site.AddObservType(ObsUncoded);
  CObservationOptionalData optional;
  // One C1 observation of satellite 5 gives "G 5" with a 1 in the first column and zeros for the
  // eight other types, in the order of the types line.
  optional.IncrementSatObsCounter(5, ObsC1);
  ASSERT_EQ(writer.WriteObservationHeader(&header, &site, &optional), S_OK);
  writer.End(nullptr, 0);
  const std::string text = readBytes(targetFile('o'));
  EXPECT_EQ(linesLabelled(text, label("# / TYPES OF OBSERV")),
            std::vector<std::string>{"     9    C1    P1    L1    D1    T1    S1    P2    L2    D2" +
                                     label("# / TYPES OF OBSERV")});
  EXPECT_EQ(linesLabelled(text, label("PRN / # OF OBS")),
            std::vector<std::string>{"   G 5     1     0     0     0     0     0     0     0     0" +
                                     label("PRN / # OF OBS")});
}

// Checks both the order and the selection: fixed comments come first, then the caller's common
// ones, then those for the file type. The navigation comment "N" must not reach the observation
// file, and a null comment for a target is accepted.
TEST_F(RinexWriteTest, CommentsFollowFixedThenCallerAndCommonThenType) {
  CRinexComment callerCommon;
  callerCommon.AddText("A");
  callerCommon.AddText("B");
  CRinexComment callerObservation;
  callerObservation.AddText("C");
  CRinexComment fixedObservation;
  fixedObservation.AddText("F");
  CRinexComment navigationOnly;
  navigationOnly.AddText("N");
  CRinexCommentContainer caller;
  caller.SetComment(TargetCommon, &callerCommon);
  caller.SetComment(TargetObservation, &callerObservation);
  caller.SetComment(TargetNavigation, &navigationOnly);
  caller.SetComment(TargetMeteo, nullptr);
  CRinexCommentContainer fixed;
  fixed.SetComment(TargetObservation, &fixedObservation);

  CRinexWrite writer;
  start(writer, 1, &caller, &fixed);
  CRinexHeader header = makeHeader();
  CGPSSite site = makeSite();
  ASSERT_EQ(writer.WriteObservationHeader(&header, &site, nullptr), S_OK);
  writer.End(nullptr, 0);
  std::vector<std::string> comments;
  // Each comment text is a single letter, so the first column is enough to tell which comment a
  // line came from.
  for (const std::string& line : linesLabelled(readBytes(targetFile('o')), label("COMMENT")))
    comments.push_back(line.substr(0, 1));
  EXPECT_EQ(comments, (std::vector<std::string>{"F", "A", "B", "C"}));
}

TEST_F(RinexWriteTest, CommentFilesAreCopiedWithCrLfLinesOrNamedInTheWarning) {
  // Has a bare LF and no terminator at the end, so the expected copy shows both repairs: the LF
  // becomes CR LF and the last line gets its own.
  const std::string good = dir_.write("notes/good.txt", "line one\nline two");
  const std::string big = dir_.write("notes/big.txt", std::string(1024001, 'x'));
  const std::string missing = dir_.file("notes/missing.txt");
  const std::string empty = dir_.write("notes/empty.txt", "");
  CRinexComment comment;
  // The order matters. The empty file adds nothing and does not stop the copying, the good one is
  // copied, the big one ends the list, and the second good one is therefore not copied.
  comment.AddFile(empty);
  comment.AddFile(good);
  comment.AddFile(big);
  comment.AddFile(good);
  CRinexComment other;
  other.AddFile(missing);
  CRinexCommentContainer caller;
  caller.SetComment(TargetObservation, &comment);
  caller.SetComment(TargetNavigation, &other);

  CRinexWrite writer;
  start(writer, 1, &caller);
  CRinexHeader header = makeHeader();
  CGPSSite site = makeSite();
  ASSERT_EQ(writer.WriteObservationHeader(&header, &site, nullptr), S_OK);
  // Read before the navigation header is written, because that header's own warning replaces this
  // text instead of being added to it.
  CString warning;
  writer.get_Warning(warning);
  EXPECT_EQ(warning, "Rinex comment file is too big : " + big);
  ASSERT_EQ(writer.WriteNavigationHeader(&header, nullptr), S_OK);
  writer.get_Warning(warning);
  EXPECT_EQ(warning, "Open Rinex comment file failed : " + missing);
  writer.End(nullptr, 0);

  const std::string text = readBytes(targetFile('o'));
  // File lines are copied as they stand, with no COMMENT label at column 61, and come last before
  // END OF HEADER. Comparing the tail of the file therefore also shows that the text was copied
  // once.
  const std::string copied = "line one\r\nline two\r\n" + std::string(60, ' ') + label("END OF HEADER") + "\r\n";
  // Without this check a shorter text would make the unsigned subtraction below wrap round and
  // substr throw.
  ASSERT_GE(text.size(), copied.size());
  EXPECT_EQ(text.substr(text.size() - copied.size()), copied) << "copied once; the files after the big one are skipped";

  start(writer);
  writer.get_Warning(warning);
  EXPECT_EQ(warning, "") << "a new conversion starts without the old warning";
  writer.End(nullptr, 0);
}

// No header is written here, so the target holds the bare records and can be compared as a whole.
TEST_F(RinexWriteTest, EventRecordsAndSpecialEpochs) {
  CRinexWrite writer;
  start(writer);
  CGPSSite site = makeSite();
  CObservation empty;
  // 3723500 ms is 1 h 2 min 3.5 s, printed as "01 02  3.5000000" after the date. An epoch without
  // channels still writes its line, with flag 0 and 0 satellites.
  empty.put_Time(kWeek, kFirstEpochMs + 3723500);
  ASSERT_EQ(writer.WriteObservation(&empty, &site), S_OK);
  CObservationOptionalData noInterval;
  // Event flag 5 at a real time. The optional data holds no interval, so no header line follows
  // and the line count is 0.
  ASSERT_EQ(writer.WriteIntermediateObservationHeader(nullptr, 0, nullptr, 0, &noInterval, 1, nullptr,
                                                      EpochExternalEvent, kWeek, kFirstEpochMs + 3723500),
            S_OK);
  CRinexComment kinematic;
  kinematic.AddText("*** FROM NOW ON KINEMATIC DATA! ***");
  // Flag 2 with week 0 and time 0 leaves the 26 time columns blank. The one comment line that
  // follows is counted, hence "  2  1".
  ASSERT_EQ(writer.WriteIntermediateObservationHeader(nullptr, 0, nullptr, 0, nullptr, 0, &kinematic,
                                                      EpochMovingAntenna, 0, 0),
            S_OK);
  EXPECT_EQ(writer.WriteObservation(nullptr, &site), E_INVALIDARG);
  writer.End(nullptr, 1);
  EXPECT_EQ(readBytes(targetFile('o')),
            " 21 01 01 01 02  3.5000000  0  0\r\n"
            " 21 01 01 01 02  3.5000000  5  0\r\n" +
                std::string(26, ' ') + "  2  1\r\n" + "*** FROM NOW ON KINEMATIC DATA! ***" + std::string(25, ' ') +
                label("COMMENT") + "\r\n");
}

// The records are written before the header, yet the file must begin with the header: eleven
// header lines, then the two records at indexes 11 and 12.
TEST_F(RinexWriteTest, AuxiliaryFilesKeepFractionsOfSeconds) {
  CRinexWrite writer;
  start(writer);
  CRinexHeader header;
  CExtSensor tilt;
  tilt.put_Model("TILT-1");
  tilt.put_TypeInfo("DUAL AXIS");
  // Printed with one decimal, so an accuracy of 0.01 appears as 0.0 in the sensor line.
  const double accuracy = 0.01;
  tilt.AddType(0, &accuracy);
  tilt.AddType(1, &accuracy);
  // A type without a code is left out of the header as well as the count, which stays at 2 for TN
  // and TE.
  tilt.AddType(3, nullptr);  // no code in a tilt file
  tilt.put_PositionType(4);
  CExtSensorMeas first;
  first.put_Time(kWeek, kFirstEpochMs + 7250);
  first.put_Measurement(0, 0.125);
  first.put_Measurement(1, -1.5);
  CExtSensorMeas last;
  // Seconds carry two decimals, so 59.999 rounds to 60.00 and must become 00 of the next minute.
  // The first reading, 7250 ms, needs no carry and prints as 07.25.
  last.put_Time(kWeek, kFirstEpochMs + 59999);
  // Type 0 has no value in this reading. Its 7 columns stay blank so that 2.000 still stands under
  // the second type.
  last.put_Measurement(1, 2.0);
  ASSERT_EQ(writer.WriteAux(&first, &tilt), S_OK);
  ASSERT_EQ(writer.WriteAux(&last, &tilt), S_OK);
  ASSERT_EQ(writer.WriteAuxHeader(&header, &tilt), S_OK);
  CConvertedFiles produced;
  writer.End(&produced, 1);

  const std::vector<std::string> lines = linesOf(readBytes(targetFile('a')));
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "     2.10           AUXILIARY DATA                          RINEX VERSION / TYPE");
  EXPECT_EQ(lines[4], "     2    TN    TE" + std::string(42, ' ') + label("# / TYPES OF OBSERV"));
  EXPECT_EQ(lines[5], "TILT-1              DUAL AXIS           " + std::string(10, ' ') + "0.0    TN " +
                          label("SENSOR MOD/TYPE/ACC"));
  EXPECT_EQ(lines[7], std::string(56, ' ') + "    " + label("SENSOR POS XYZ/H"));
  EXPECT_EQ(lines[8], "Units TN, TE        Degree(360)" + std::string(29, ' ') + label("COMMENT"));
  EXPECT_EQ(lines[9], "Units TT            Celcius" + std::string(33, ' ') + label("COMMENT"));
  EXPECT_EQ(lines[11], " 21 01 01 00 00 07.25  0.125 -1.500");
  EXPECT_EQ(lines[12], " 21 01 01 00 01 00.00         2.000") << "59.999 s carries into the minute";
  std::int32_t count = 0;
  produced.get_Count(&count);
  EXPECT_EQ(count, 1);
}

// A value that is not finite must leave blanks of its full field width, because readers find the
// later values by column.
TEST_F(RinexWriteTest, SensorReadingsAndHeightsThatAreNotNumbersAreLeftBlank) {
  CRinexWrite writer;
  start(writer);
  CRinexHeader header;
  header.put_Position(4027893.7110, 307045.6020, 4919475.1250, std::numeric_limits<double>::quiet_NaN());
  CExtSensor sensor = makeMeteoSensor();
  CExtSensorMeas reading;
  reading.put_Time(kWeek, kFirstEpochMs);
  reading.put_Measurement(0, std::numeric_limits<double>::quiet_NaN());
  reading.put_Measurement(1, -std::numeric_limits<double>::infinity());
  reading.put_Measurement(2, 50.0);
  ASSERT_EQ(writer.WriteMeteoHeader(&header, &sensor), S_OK);
  ASSERT_EQ(writer.WriteMeteo(&reading, &sensor), S_OK);
  writer.End(nullptr, 1);

  const std::string text = readBytes(targetFile('m'));
  // Three coordinates of 14 columns, 14 blanks in place of the NaN height and the 4-column type
  // code make up the 60 data columns.
  EXPECT_EQ(linesLabelled(text, label("SENSOR POS XYZ/H")),
            std::vector<std::string>{"  4027893.7110   307045.6020  4919475.1250" + std::string(14, ' ') + " PR " +
                                     label("SENSOR POS XYZ/H")});
  // Two blank fields of 7 columns stand for the NaN and the infinity, so the third value, 50.0,
  // keeps its own column.
  EXPECT_EQ(linesOf(text).back(), " 21 01 01 00 00 00" + std::string(14, ' ') + "   50.0");
}

// Follows one writer through a failed conversion, a good one and an End with nothing to end, to
// show what state carries over between them.
TEST_F(RinexWriteTest, AFailedWriteKeepsTheOldTargetAndFailsOnlyItsConversion) {
  std::filesystem::create_directories(temporary());
  std::filesystem::create_directories(target());
  { std::ofstream(targetFile('n')) << "old content"; }

  CRinexWrite writer;
  CRinexHeader header = makeHeader();
  CConvertedFiles produced;
  {
    // A full disk: no file of the process may grow beyond 16 KiB, and the body grows beyond.
    testsupport::FileSizeLimit full(16384);
    ASSERT_TRUE(full.ok());
    start(writer);
    for (int i = 0; i < 2000; ++i) {
      FixedEphemeris ephemeris;
      // The write that meets the limit still returns S_OK; the failure is held back until End has
      // run and get_Error is asked. Even End returns S_OK.
      ASSERT_EQ(writer.WriteNavigation(&ephemeris), S_OK) << "write failures surface in End";
    }
    ASSERT_EQ(writer.WriteNavigationHeader(&header, nullptr), S_OK);
    EXPECT_EQ(writer.End(&produced, 0), S_OK);
  }
  CString error;
  writer.get_Error(error);
  // rfind with position 0 tests only whether the text starts this way. The tail is the system's
  // own reason and is not fixed here.
  EXPECT_EQ(error.rfind("Write file failed ( Access, Free Space ). (cannot write " + shownBodyFile('n') + ": ", 0), 0u)
      << error;
  std::int32_t count = 0;
  produced.get_Count(&count);
  EXPECT_EQ(count, 0) << "a target that could not be written is not reported";
  EXPECT_EQ(readBytes(targetFile('n')), "old content");

  // The failed conversion leaves its body behind even though the target was not written; it is
  // removed so the next conversion starts without it.
  std::filesystem::remove(bodyFile('n'));
  start(writer);
  ASSERT_EQ(writer.WriteNavigationHeader(&header, nullptr), S_OK);
  writer.End(&produced, 1);
  writer.get_Error(error);
  EXPECT_EQ(error, "") << "the next conversion is not failed by the old error";
  produced.get_Count(&count);
  EXPECT_EQ(count, 1);
  // End adds to the list and does not clear it, so after a second End the count of 1 is still the
  // entry from the first.
  EXPECT_EQ(writer.End(&produced, 1), S_OK);
  produced.get_Count(&count);
  EXPECT_EQ(count, 1) << "a second End finds no target file";
}

// A link at a target name (to a file outside the target folder) is replaced by the converted
// file; the file it names stays as it was.
TEST_F(RinexWriteTest, ALinkAtATargetNameIsReplacedNeverWrittenThrough) {
  std::filesystem::create_directories(target());
  const std::string victim = dir_.write("victim.txt", "keep");
  // The link text is resolved from the target folder, so it names victim.txt one level up. Opening
  // the target for writing in the ordinary way would follow the link and overwrite that file.
  std::filesystem::create_symlink("../victim.txt", targetFile('n'));
  CRinexWrite writer;
  start(writer);
  CRinexHeader header = makeHeader();
  FixedEphemeris ephemeris;
  ASSERT_EQ(writer.WriteNavigation(&ephemeris), S_OK);
  ASSERT_EQ(writer.WriteNavigationHeader(&header, nullptr), S_OK);
  CConvertedFiles produced;
  EXPECT_EQ(writer.End(&produced, 1), S_OK);
  EXPECT_EQ(readBytes(victim), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(targetFile('n')));
  EXPECT_NE(readBytes(targetFile('n')).find("RINEX VERSION / TYPE"), std::string::npos);
}

// Each row blocks one part of the path: the target's folder, the body's folder, or the old target
// itself. In all three nothing may be listed, and an old target must keep its content.
TEST_F(RinexWriteTest, ATargetWhosePartsCannotBeOpenedIsNeitherReplacedNorListed) {
  enum Blocked { TargetFolder, BodyFolder, ReadOnlyTarget };
  const struct {
    Blocked blocked;
    bool oldTarget;
    std::string failure;
  } cases[] = {
      {TargetFolder, false, "cannot open " + shownTargetFile('n') + ": "},
      {BodyFolder, true, "cannot open " + shownBodyFile('n') + ": "},
      {ReadOnlyTarget, true, "cannot write " + shownTargetFile('n') + ": "},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.failure);
    // Both are cleared for each row because the previous row may have left a plain file where this
    // one needs a folder, or the reverse.
    std::filesystem::remove_all(dir_.path() + "/target");
    std::filesystem::remove_all(dir_.path() + "/tmp");
    if (row.blocked == TargetFolder) dir_.write("target", "a file where the folder belongs");
    if (row.blocked == BodyFolder) dir_.write("tmp", "a file where the folder belongs");
    if (row.oldTarget) dir_.write("target/trka0010.21n", "old content");

    // A navigation file converted; what went otherwise than the row expects.
    const auto convert = [&]() -> std::string {
      CRinexWrite writer;
      if (writer.Start(temporary(), target(), "trka0010.21", 1, nullptr, nullptr) != S_OK) return "Start failed";
      CRinexHeader header = makeHeader();
      FixedEphemeris ephemeris;
      std::string failures;
      if (writer.WriteNavigation(&ephemeris) != S_OK) failures += "failures surface in End, not in the write; ";
      if (writer.WriteNavigationHeader(&header, nullptr) != S_OK) failures += "the header write failed; ";
      CConvertedFiles produced;
      if (writer.End(&produced, 1) != S_OK) failures += "End failed; ";
      CString error;
      writer.get_Error(error);
      if (error.rfind("Write file failed ( Access, Free Space ). (" + row.failure, 0) != 0)
        failures += "error text: " + std::string(error) + "; ";
      // Starts at -1 so that a get_Count that stored nothing cannot pass for an empty list.
      std::int32_t count = -1;
      produced.get_Count(&count);
      if (count != 0) failures += "listed " + std::to_string(count) + " produced files; ";
      return failures;
    };
    if (row.blocked == ReadOnlyTarget) {
      // Permissions do not stop root: the conversion runs as an ordinary user.
      std::string why;
      ASSERT_TRUE(testsupport::handOverToUnprivileged(dir_.path(), &why)) << why;
      // Replacing a file by renaming over it needs rights on the folder alone, so this row shows
      // that the writer respects the old file's own read-only mode as well.
      std::filesystem::permissions(targetFile('n'), std::filesystem::perms::owner_read);
      const testsupport::UnprivilegedRun run = testsupport::runUnprivileged(convert);
      // The last row: a skip leaves no other row untried.
      if (!run.ran) GTEST_SKIP() << "no unprivileged user to convert as";
      EXPECT_EQ(run.failures, "");
    } else {
      EXPECT_EQ(convert(), "");
    }
    if (row.oldTarget) {
      EXPECT_EQ(readBytes(targetFile('n')), "old content");
      EXPECT_EQ(namesIn(target()), std::vector<std::string>{"trka0010.21n"}) << "nothing is left beside it";
    }
  }
}

// The files of one conversion take their places together or not at all: a failure at one
// of them (a FIFO at its name, a full disk) keeps every old file and leaves nothing new.
// A failure names the writer's file by its drive path, a GBK folder beside its UTF-8 twin
// marked, so the user can tell which of the two it met; a file where a folder of it belongs
// is named as the cause, and left as it was.
TEST_F(RinexWriteTest, AFailureMarksTheGbkFolderBesideItsTwin) {
  // The same folder name in GBK bytes. On disk it is a different name from the UTF-8 one, so both
  // can stand side by side in the test folder.
  const std::string gbk = platform::text::utf8ToGbk("测量");
  const std::string why = ": its folder cannot be made: ";
  const struct {
    const char* what;
    std::string blocker;  // the file where a folder belongs
    bool blocksBody;
    std::string failure;
  } cases[] = {
      {"a GBK file where the target folder belongs", gbk, false,
       "cannot open T:\\测量 (GBK)\\trka0010.21n" + why + "T:\\测量 (GBK) (a file, not a folder)"},
      {"a GBK file where the body's folder belongs", gbk, true,
       "cannot open T:\\测量 (GBK)\\trka0010.21n.rtp" + why + "T:\\测量 (GBK) (a file, not a folder)"},
      {"a file where the target folder belongs", "plain", false,
       "cannot open T:\\plain\\trka0010.21n" + why + "T:\\plain (a file, not a folder)"},
      {"a file where the body's folder belongs", "plain", true,
       "cannot open T:\\plain\\trka0010.21n.rtp" + why + "T:\\plain (a file, not a folder)"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove_all(dir_.path() + "/" + gbk);
    std::filesystem::remove_all(dir_.path() + "/plain");
    const std::string blocker = dir_.write(row.blocker, "a file where the folder belongs");
    // Written for the "plain" rows too. There the expected text has no " (GBK)" mark, so the mark
    // belongs to the GBK name and does not appear merely because a UTF-8 folder exists.
    dir_.write("测量/.keep", "");  // the GBK name's UTF-8 twin, a folder
    const std::string blocked = blocker + "/";
    CRinexWrite writer;
    // The blocked path serves as either the temporary or the target folder and the other one stays
    // usable, so the failure can come from one side only.
    ASSERT_EQ(writer.Start(row.blocksBody ? blocked : temporary(), row.blocksBody ? target() : blocked, "trka0010.21", 1,
                           nullptr, nullptr),
              S_OK);
    CRinexHeader header = makeHeader();
    FixedEphemeris ephemeris;
    writer.WriteNavigation(&ephemeris);
    writer.WriteNavigationHeader(&header, nullptr);
    // The conversion's failure is its error text; the end of the writer itself succeeds.
    CConvertedFiles produced;
    EXPECT_EQ(writer.End(&produced, 1), S_OK);
    CString error;
    writer.get_Error(error);
    // Compared in full, unlike the prefix checks in other tests, because the cause named here is
    // the writer's own wording and not a system message.
    EXPECT_EQ(error, "Write file failed ( Access, Free Space ). (" + row.failure + ")");
    std::int32_t count = -1;
    produced.get_Count(&count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(readBytes(blocker), "a file where the folder belongs");
  }
}

// Runs three file types through one conversion and lets a single one fail, so the other two show
// whether the set is really handled as a unit.
TEST_F(RinexWriteTest, AConversionsFilesTakeTheirPlacesTogetherOrNotAtAll) {
  enum Blocked { FifoAtObservation, FullDisk };
  const struct {
    Blocked blocked;
    std::string failure;
  } cases[] = {
      {FifoAtObservation, "cannot write " + shownTargetFile('o') + ": it is a FIFO, not a regular file)"},
      {FullDisk, "cannot copy " + shownBodyFile('n') + " into " + shownTargetFile('n') + ": No space left on device)"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.failure);
    const std::string folder = target();
    std::unique_ptr<testsupport::SmallTmpfs> disk;
    if (row.blocked == FullDisk) {
      disk = std::make_unique<testsupport::SmallTmpfs>(folder, "size=64k");
      // This row comes last, so a skip for lack of a mount does not hide the FIFO row.
      if (!disk->mounted()) GTEST_SKIP() << "no tmpfs of our own: " << disk->why();
    }
    std::vector<std::string> old = {"trka0010.21m", "trka0010.21n"};
    // Written after the mount, so that in the disk row the old files lie on the small disk and not
    // hidden beneath it.
    dir_.write("target/trka0010.21m", "old meteo");
    dir_.write("target/trka0010.21n", "old navigation");
    if (row.blocked == FifoAtObservation) {
      // Opening a FIFO for writing waits until a reader appears. A writer that did not look at the
      // file type first would hang here instead of reporting the failure.
      ASSERT_EQ(::mkfifo((folder + "trka0010.21o").c_str(), 0600), 0);
      old.insert(old.end(), "trka0010.21o");
    }
    std::sort(old.begin(), old.end());

    CRinexWrite writer;
    ASSERT_EQ(writer.Start(temporary(), folder, "trka0010.21", 1, nullptr, nullptr), S_OK);
    writeObservationFile(writer);
    writeMeteoFile(writer);
    CRinexHeader header = makeHeader();
    // 2000 records exceed the 64 KiB target disk, while their body lies in the temporary folder
    // outside it and is written whole. The failure therefore happens in the copy, as the expected
    // text says.
    for (int i = 0; i < 2000; ++i) {
      FixedEphemeris ephemeris;
      ASSERT_EQ(writer.WriteNavigation(&ephemeris), S_OK);
    }
    ASSERT_EQ(writer.WriteNavigationHeader(&header, nullptr), S_OK);
    CConvertedFiles produced;
    EXPECT_EQ(writer.End(&produced, 1), S_OK);

    CString error;
    writer.get_Error(error);
    EXPECT_EQ(error, "Write file failed ( Access, Free Space ). (" + row.failure);
    std::int32_t count = -1;
    produced.get_Count(&count);
    EXPECT_EQ(count, 0) << "nothing of the set is reported";
    EXPECT_EQ(namesIn(folder), old) << "nothing new is left beside the old set";
    EXPECT_EQ(readBytes(folder + "trka0010.21m"), "old meteo");
    EXPECT_EQ(readBytes(folder + "trka0010.21n"), "old navigation");
    // End was asked to delete the bodies, but a failed set keeps all three, including those of the
    // files that had no trouble of their own.
    for (const char letter : {'o', 'm', 'n'})
      EXPECT_TRUE(std::filesystem::exists(bodyFile(letter))) << "the bodies stay for a later conversion";
    // Unmounts the small disk first; a folder that is still a mount point cannot be removed. Both
    // folders then go, so nothing is left for the next row.
    disk.reset();
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(temporary());
  }
}

// A body kept by End with 0 can be picked up by a Start with 0, and the target is then made anew
// from the whole body.
TEST_F(RinexWriteTest, AContinuedConversionAppendsToTheKeptBody) {
  CRinexWrite writer;
  CGPSSite site = makeSite();
  CRinexHeader header = makeHeader();
  CObservation epoch;
  const auto epochs = epochChannels();
  // Starts at 1 to show that the failing query sets it to 0 itself and does not just leave it
  // alone.
  int exists = 1;
  EXPECT_EQ(writer.IsExistingFile(temporary(), target(), "trka0010.21", TargetObservation, &exists), E_FAIL);
  EXPECT_EQ(exists, 0);
  EXPECT_EQ(writer.IsExistingFile(temporary(), target(), "", TargetObservation, &exists), E_INVALIDARG);
  EXPECT_EQ(writer.IsExistingFile(temporary(), target(), "trka0010.21", TargetObservation, nullptr), E_POINTER);

  start(writer, 1);
  fillEpoch(epoch, kFirstEpochMs, epochs[0]);
  writer.WriteObservation(&epoch, &site);
  writer.WriteObservationHeader(&header, &site, nullptr);
  CConvertedFiles produced;
  writer.End(&produced, 0);
  EXPECT_EQ(writer.IsExistingFile(temporary(), target(), "trka0010.21", TargetObservation, &exists), S_OK);
  EXPECT_EQ(exists, 1);

  start(writer, 0);
  fillEpoch(epoch, kFirstEpochMs + 30000, epochs[2]);
  writer.WriteObservation(&epoch, &site);
  writer.WriteObservationHeader(&header, &site, nullptr);
  writer.End(&produced, 1);
  const std::string text = readBytes(targetFile('o'));
  // The header was written in both runs. One END OF HEADER proves that the second target was
  // rebuilt and not appended to the first.
  EXPECT_EQ(linesLabelled(text, label("END OF HEADER")).size(), 1u);
  EXPECT_NE(text.find(" 21 01 01 00 00  0.0000000  0  4"), std::string::npos);
  EXPECT_NE(text.find(" 21 01 01 00 00 30.0000000  0  2"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(bodyFile('o')));
}

// Three runs share one body: the first fills it, the second adds to it but cannot write the
// target, and the third finds the target folder usable again.
TEST_F(RinexWriteTest, AContinuedConversionWhoseTargetCannotBeWrittenKeepsItsBody) {
  CRinexWrite writer;
  CGPSSite site = makeSite();
  CRinexHeader header = makeHeader();
  CObservation epoch;
  const auto epochs = epochChannels();
  CConvertedFiles produced;
  CString error;
  start(writer, 1);
  fillEpoch(epoch, kFirstEpochMs, epochs[0]);
  writer.WriteObservation(&epoch, &site);
  writer.End(&produced, 0);

  std::filesystem::remove_all(dir_.path() + "/target");
  dir_.write("target", "a file where the folder belongs");
  start(writer, 0);
  fillEpoch(epoch, kFirstEpochMs + 30000, epochs[2]);
  writer.WriteObservation(&epoch, &site);
  writer.WriteObservationHeader(&header, &site, nullptr);
  // Asks for the body to be deleted, yet it has to survive, since with the target unwritten it is
  // the sole copy of the records from both runs.
  writer.End(&produced, 1);
  writer.get_Error(error);
  EXPECT_NE(error, "");
  const std::string body = readBytes(bodyFile('o'));
  EXPECT_NE(body.find(" 21 01 01 00 00  0.0000000  0  4"), std::string::npos) << "the earlier run's records";
  EXPECT_NE(body.find(" 21 01 01 00 00 30.0000000  0  2"), std::string::npos) << "this run's records";

  std::filesystem::remove(dir_.path() + "/target");
  start(writer, 0);
  // This run writes no observation, so both epochs in the final target can only come from the kept
  // body.
  writer.WriteObservationHeader(&header, &site, nullptr);
  writer.End(&produced, 1);
  writer.get_Error(error);
  EXPECT_EQ(error, "");
  const std::string text = readBytes(targetFile('o'));
  EXPECT_NE(text.find(" 21 01 01 00 00  0.0000000  0  4"), std::string::npos);
  EXPECT_NE(text.find(" 21 01 01 00 00 30.0000000  0  2"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(bodyFile('o')));
}

// Observation bodies kept between conversions.
class RinexKeptBodyTest : public RinexWriteTest {
 protected:
  // The channels index selects a set from epochChannels(): set 0 gives an epoch line with 4
  // satellites, set 2 one with 2. Tests that rely on equal record sizes stay with set 0.
  void writeEpoch(CRinexWrite& writer, std::uint32_t milliseconds, std::size_t channels = 0) {
    fillEpoch(epoch_, milliseconds, epochs_[channels]);
    ASSERT_EQ(writer.WriteObservation(&epoch_, &site_), S_OK);
  }
  // The produced-file list holds the targets of this conversion only.
  void end(CRinexWrite& writer, int deleteBody) {
    // The header is written after the records, just before the end. The list is emptied next
    // because End adds to what it already holds.
    writer.WriteObservationHeader(&header_, &site_, nullptr);
    produced_.RemoveAll();
    writer.End(&produced_, deleteBody);
  }
  // Returns -1 if get_Count stores nothing, which no expected count can match.
  std::int32_t producedCount() {
    std::int32_t count = -1;
    produced_.get_Count(&count);
    return count;
  }

  CGPSSite site_ = makeSite();
  CRinexHeader header_ = makeHeader();
  CObservation epoch_;
  std::vector<std::vector<ChannelValues>> epochs_ = epochChannels();
  CConvertedFiles produced_;
};

TEST_F(RinexKeptBodyTest, ABodyCutByAFullDiskKeepsWholeRecordsAndContinuesCleanly) {
  // Every record of these epochs has the same length.
  std::size_t recordSize = 0;
  {
    CRinexWrite writer;
    start(writer, 1);
    writeEpoch(writer, kFirstEpochMs);
    end(writer, 0);
    // The header goes to the target, so a body with one epoch is exactly one record long.
    // Measuring it spares the test a literal that would change with the record format.
    recordSize = readBytes(bodyFile('o')).size();
    ASSERT_GT(recordSize, 0u);
  }

  // The disk fills inside a record, after 20 000 bytes of the body.
  constexpr unsigned long long kLimit = 20000;
  // If the limit were a multiple of the record size, the disk would fill between two records and
  // the test would not see a cut one.
  ASSERT_NE(kLimit % recordSize, 0u) << "the limit must fall inside a record";
  CRinexWrite writer;
  start(writer, 1);
  {
    const testsupport::FileSizeLimit fullDisk(kLimit);
    ASSERT_TRUE(fullDisk.ok());
    for (std::uint32_t i = 0; i < 4000; ++i) writeEpoch(writer, kFirstEpochMs + i * 1000u);
    end(writer, 1);
  }
  CString error;
  writer.get_Error(error);
  EXPECT_NE(error, "");
  EXPECT_EQ(producedCount(), 0);
  const std::string cut = readBytes(bodyFile('o'));
  // The part of a record that still fitted must be taken off again. If a record were 300 bytes
  // long, 66 of them, 19800 bytes, would stay and the 200 bytes after them would go.
  EXPECT_EQ(cut.size() % recordSize, 0u) << cut.size() << " bytes: the body ends inside a record";
  EXPECT_LE(cut.size(), kLimit);
  // The counterpart of the two checks above: one more whole record would pass the limit, so no
  // complete record was given up along with the cut one.
  EXPECT_GT(cut.size() + recordSize, kLimit) << "only the cut record is gone";

  start(writer, 0);
  // These epochs begin 10000 s after the first, beyond the 4000 one-second epochs of the cut run,
  // so no time occurs twice in the body.
  for (std::uint32_t i = 0; i < 3; ++i) writeEpoch(writer, kFirstEpochMs + (10000 + i) * 1000u);
  end(writer, 1);
  writer.get_Error(error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(producedCount(), 1);
  const std::string text = readBytes(targetFile('o'));
  const std::string endOfHeader = label("END OF HEADER") + "\r\n";
  const std::size_t bodyStart = text.find(endOfHeader);
  ASSERT_NE(bodyStart, std::string::npos);
  const std::string body = text.substr(bodyStart + endOfHeader.size());
  EXPECT_EQ(body.size(), cut.size() + 3 * recordSize);
  // A record added behind a cut one would share its line and make it longer than 80 columns, which
  // the size check alone would not explain.
  for (const std::string& line : linesOf(body)) EXPECT_LE(line.size(), 80u) << "a record glued to another: " << line;
}

// The first writer is gone before the second is made, so the body can be found only by its name in
// the kept folder, not through anything held in memory.
TEST_F(RinexKeptBodyTest, WithoutATemporaryFolderAKeptBodyIsFoundAndContinuedByTheNextRun) {
  {
    CRinexWrite writer;
    ASSERT_EQ(writer.Start("", target(), "trka0010.21", 1, nullptr, nullptr), S_OK);
    writeEpoch(writer, kFirstEpochMs);
    end(writer, 0);
  }
  EXPECT_TRUE(std::filesystem::exists(kept() + "trka0010.21o.rtp")) << "kept beyond this process";

  CRinexWrite next;
  int exists = 0;
  EXPECT_EQ(next.IsExistingFile("", target(), "trka0010.21", TargetObservation, &exists), S_OK);
  EXPECT_EQ(exists, 1);
  ASSERT_EQ(next.Start("", target(), "trka0010.21", 0, nullptr, nullptr), S_OK);
  writeEpoch(next, kFirstEpochMs + 30000, 2);
  end(next, 1);
  const std::string text = readBytes(targetFile('o'));
  EXPECT_NE(text.find(" 21 01 01 00 00  0.0000000  0  4"), std::string::npos) << "the first run's records";
  EXPECT_NE(text.find(" 21 01 01 00 00 30.0000000  0  2"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(kept() + "trka0010.21o.rtp"));
  // Once the second run has deleted the body the query fails again, although the finished target
  // is there: it asks for the body, not for the target.
  EXPECT_EQ(next.IsExistingFile("", target(), "trka0010.21", TargetObservation, &exists), E_FAIL);
  EXPECT_EQ(exists, 0);
}

TEST_F(RinexWriteTest, AWriterAssignedFromAnIdleOneIsIdle) {
  CRinexWrite writer;
  start(writer);
  CRinexHeader header = makeHeader();
  ASSERT_EQ(writer.WriteNavigationHeader(&header, nullptr), S_OK);
  const CRinexWrite idle;
  // Assignment ends the running conversion without a call to End. The header written so far is
  // already in the target, and the writer takes over the idle one's lack of names.
  writer = idle;
  EXPECT_TRUE(std::filesystem::exists(targetFile('n'))) << "the replaced conversion's file is closed";

  FixedEphemeris ephemeris;
  EXPECT_EQ(writer.WriteNavigation(&ephemeris), E_FAIL) << "no names after the assignment";
  CConvertedFiles produced;
  // End on an idle writer is no error; it succeeds, lists nothing and leaves the error text empty.
  EXPECT_EQ(writer.End(&produced, 1), S_OK);
  std::int32_t count = -1;
  produced.get_Count(&count);
  EXPECT_EQ(count, 0);
  CString error;
  writer.get_Error(error);
  EXPECT_EQ(error, "");
}

TEST_F(RinexWriteTest, AValueTooWideForItsFieldIsLeftBlank) {
  CRinexWrite writer;
  start(writer);
  CGPSSite site;
  site.AddObservType(ObsC1);
  site.AddObservType(ObsL1);
  CObservation epoch;
  epoch.put_Time(kWeek, kFirstEpochMs);
  CObsChannel* channel = nullptr;
  epoch.GetChannelByPrn(3, &channel);
  channel->put_PrnNumber(3);
  // With three decimals this takes 15 characters, one more than the field of 14. The phase below
  // takes exactly 14, sign included, and is the widest negative value that still fits.
  const double tooWide = 12345678901.0;
  const double phase = -999999999.999;
  channel->put_Values(ObsC1, &tooWide, 0, 0);
  channel->put_Values(ObsL1, &phase, 1, 5);
  ASSERT_EQ(writer.WriteObservation(&epoch, &site), S_OK);
  writer.End(nullptr, 1);
  // 16 blanks stand for the 14 columns of the C1 value and its two flags, which are both 0. The
  // phase then follows in its own column with flags 1 and 5 directly behind it.
  EXPECT_EQ(readBytes(targetFile('o')), " 21 01 01 00 00  0.0000000  0  1G03\r\n" + std::string(16, ' ') +
                                            "-999999999.99915\r\n");
}

}  // namespace
