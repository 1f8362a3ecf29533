/*
 * Runs the compact RINEX converter over published, hand-made and generated observation files and
 * checks what it writes, refuses and warns about. A source goes into a temporary folder and
 * through compress() or a converter of the test's own; the output then passes the test-only
 * expander and has to equal the source once trimmedLines() has evened out blanks and line ends.
 * The refusal tests look at the result, the error text and what is left in the target folder
 * instead. Clock, time zone, locale and drive letter are set by scoped objects, which have to be
 * alive while the conversion runs.
 */
#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/rinex/Rinex2CRinex.h"
#include "Components/Brevin/rinex/CompactRinexEncoder.h"
#include "Components/Brevin/rinex/tests/CompactRinexFiles.h"
#include "Components/Brevin/rinex/tests/RinexTestFiles.h"
#include "Components/Brevin/raw/tests/ConversionTestFiles.h"

#include "platform/fs/DiskFile.h"
#include "platform/fs/DriveMap.h"
#include "platform/text/Codepage.h"
#include "platform/process/Clock.h"
#include "tools/crinex-expand/CompactRinexExpand.h"
#include "tools/testsupport/CommaLocale.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace compacttest;
using rinextest::contents;
using rinextest::kGnss;

CString errorOf(CRinex2CRinex& converter) {
  CString error;
  converter.get_Error(&error);
  return error;
}

// Converts source into folder; the produced path, or "" with the result and error noted.
struct Compressed {
  HRESULT result = E_FAIL;
  CString error;
  std::string path;
};
// Each call has a converter of its own, so no error or source carries over from an earlier one.
// The path stays empty unless exactly one file was produced, so check the result before reading
// the path.
Compressed compress(const std::string& source, const std::string& folder, const CString& program = "") {
  CRinex2CRinex converter;
  converter.AddSourceFile(source);
  converter.put_ProgramVersion(program);
  CConvertedFiles produced;
  Compressed out;
  out.result = converter.Convert(folder, &produced, "");
  out.error = errorOf(converter);
  std::int32_t count = 0;
  produced.get_Count(&count);
  if (count == 1) produced.get_FileData(0, out.path, nullptr, nullptr, nullptr, nullptr, nullptr);
  return out;
}

// EXPECT rather than ASSERT, because GoogleTest's ASSERT macros need a function returning void.
// After a failure the caller still gets whatever the expander left in the string.
std::string expanded(const std::string& compact) {
  std::string restored;
  std::string error;
  EXPECT_TRUE(crinexexpand::expand(compact, restored, error)) << error;
  return restored;
}

// Directory iteration has no fixed order, so the names are sorted before they are joined. Files
// "b" and "a" give "a;b;", an empty folder gives "", and a leftover file shows up as an extra
// name.
std::string names(const std::string& folder) {
  std::vector<std::string> all;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) all.push_back(entry.path().filename().string());
  std::sort(all.begin(), all.end());
  std::string joined;
  for (const std::string& name : all) joined += name + ";";
  return joined;
}

std::string withoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// Lines without trailing blanks, LF ended.
std::string trimmedLines(const std::string& text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t lf = text.find('\n', at);
    // A last line without LF is taken up to the end of the text and gains an LF: "a \r\nb" becomes
    // "a\nb\n". The position then passes the end and the loop stops.
    if (lf == std::string::npos) lf = text.size();
    std::string line = text.substr(at, lf - at);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    out += line + "\n";
    at = lf + 1;
  }
  return out;
}

// Numbers below 1 with the leading zero the expander writes (" .00041" as "0.00041"): older
// files leave it out, and the compact form keeps only the value.
std::string withLeadingZeros(std::string text) {
  // Starting at 1 and stopping one short of the end keeps both neighbours of the point inside the
  // text.
  for (std::size_t at = 1; at + 1 < text.size(); ++at) {
    if (text[at] != '.' || text[at + 1] < '0' || text[at + 1] > '9') continue;
    if (text[at - 1] == ' ') {
      text[at - 1] = '0';
    } else if (text[at - 1] == '-' && at >= 2 && text[at - 2] == ' ') {
      // The minus moves into the blank before it and the zero takes its old place, so "  -.123"
      // becomes " -0.123" and the columns after it stay where they were.
      text[at - 2] = '-';
      text[at - 1] = '0';
    }
  }
  return text;
}

// The file without its second line (CRINEX PROG / DATE).
std::string withoutProgramLine(const std::string& text) {
  // The text needs at least two line ends. The line is left out of comparisons because it holds
  // the program's name and the time of the run.
  const std::size_t first = text.find('\n');
  const std::size_t second = text.find('\n', first + 1);
  return text.substr(0, first + 1) + text.substr(second + 1);
}

// The parameter is the file name without its last letter; the tests add the letter of the source,
// the published form or the output.
class CompactRinexPublicFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(CompactRinexPublicFiles, GiveThePublishedCompactFormAndExpandBack) {
  testsupport::TempDir dir;
  const std::string name = GetParam();
  // Names starting with K end in capital O and D in the test data. The copy gets a small o in
  // either case, so the expected output name is built the same way for each.
  const std::string source = dir.write(name + "o", contents(kGnss + "obs/" + name + (name[0] == 'K' ? "O" : "o")));
  CRinex2CRinex converter;
  ASSERT_EQ(converter.AddSourceFile(source), S_OK);
  CConvertedFiles produced;
  ASSERT_EQ(converter.Convert(dir.path() + "/out", &produced, ""), S_OK) << [&] {
    CString error;
    converter.get_Error(&error);
    return error;
  }();
  CString path;
  FileTypeFlag type{};
  ASSERT_EQ(produced.get_FileData(0, path, &type, nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(path, dir.path() + "/out/" + name + "d");
  EXPECT_EQ(type, FileTypeObservation);
  const std::string ours = contents(path);
  const std::string published = contents(kGnss + "crx/" + name + (name[0] == 'K' ? "D" : "d"));
  // Only our side loses its CRs: the published file is compared with the line ends it has, which
  // therefore have to be plain LF.
  EXPECT_EQ(withoutProgramLine(withoutCarriageReturns(ours)), withoutProgramLine(published));
  // The first LF has to be the one of the first CR LF pair; the equal counts below then leave no
  // room for a plain LF unless a stray CR makes up for it.
  EXPECT_EQ(ours.find("\n"), ours.find("\r\n") + 1);
  EXPECT_EQ(std::count(ours.begin(), ours.end(), '\n'), std::count(ours.begin(), ours.end(), '\r'));

  std::string restored;
  std::string error;
  ASSERT_TRUE(crinexexpand::expand(ours, restored, error)) << error;
  // The source is evened out in both ways, blanks and leading zeros, because the compact form
  // carries neither back; the restored text is compared untouched.
  EXPECT_EQ(restored, withLeadingZeros(trimmedLines(contents(source))));
}

INSTANTIATE_TEST_SUITE_P(Public, CompactRinexPublicFiles,
                         ::testing::Values("KOSG0010.95", "aopr0010.17", "delf0010.21", "npaz3550.21"));

}  // namespace

namespace {

// Meant for LF text: a line that already ends in CR LF would get a second CR.
std::string crlf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The copies share satellites and clock form, but their values still differ, since handMadeFile()
// numbers them by position.
std::vector<HandMadeEpoch> repeated(int count, const HandMadeEpoch& epoch) {
  return std::vector<HandMadeEpoch>(static_cast<std::size_t>(count), epoch);
}

TEST(CompactRinexConverter, HandMadeFilesExpandBack) {
  struct Case {
    const char* name;
    std::string file;
    std::string expected;  // what the expander gives back (before trimming)
  };
  // The counts run 5, 7, 3, 12, 13, 25, 2 to cross the limit of twelve satellites a line: 12 just
  // fills the epoch line, 13 needs one continuation line and 25 needs two. The third epoch lists
  // its satellites out of order, and two epochs have no clock offset.
  const std::vector<HandMadeEpoch> coming = {
      {satellites(5)}, {satellites(7), Clock::None}, {{"G03", "G01", "G07"}}, {satellites(12)},
      {satellites(13)}, {satellites(25), Clock::None}, {{"G02", "G01"}}};
  // A clock offset one column to the left is expected back in its standard columns, so this source
  // is compared with the Standard form of the same epochs.
  const std::string shifted = handMadeFile(repeated(5, {satellites(8), Clock::Shifted}));
  const std::vector<Case> cases = {
      {"33 satellites", handMadeFile(repeated(6, {satellites(33)})), handMadeFile(repeated(6, {satellites(33)}))},
      {"satellites coming and going", handMadeFile(coming), handMadeFile(coming)},
      {"shifted clock field", shifted, handMadeFile(repeated(5, {satellites(8), Clock::Standard}))},
      {"nulls at the end", handMadeFile(coming) + std::string(700, '\0'), handMadeFile(coming)},
      {"CR LF line ends", crlf(handMadeFile(coming)), handMadeFile(coming)},
      {"no epochs", handMadeHeader(), handMadeHeader()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const Compressed out = compress(dir.write("hand0010.21o", c.file), dir.file("out"));
    ASSERT_EQ(out.result, S_OK) << out.error;
    EXPECT_EQ(out.error, "");
    // The expected text is trimmed too, because the hand-made epoch lines can end in blanks that
    // the expander does not give back.
    EXPECT_EQ(expanded(contents(out.path)), trimmedLines(c.expected));
  }
}

TEST(CompactRinexConverter, FatalConditionsNameFileAndLineAndKeepTheOldTarget) {
  struct Case {
    const char* name;
    std::string file;
    const char* line;
  };
  // The label stands in columns 61 to 80 as in a proper comment, so the length of 256 is the only
  // thing wrong with the line; 255 is taken in the next test.
  std::string longLine(60, ' ');
  longLine += "COMMENT             ";
  longLine.resize(256, 'x');
  std::string tenTypes = handMadeFile({});
  // Both strings are 24 characters long, so the label keeps its columns and only the number of
  // types changes, from 3 to 10.
  tenTypes.replace(tenTypes.find("     3    C1    L1    S1"), 24, "    10    C1    L1    S1");
  // The first header line is 81 bytes with its LF; cutting those off lets a version 3 line take
  // its place.
  const std::string rinex3 = "     3.04           OBSERVATION DATA    M                   RINEX VERSION / TYPE\n" +
                             handMadeFile({{satellites(2)}}).substr(81);
  const std::string whole = handMadeFile({{satellites(3)}, {satellites(3)}});
  const std::vector<Case> cases = {
      {"34 satellites", handMadeFile({{satellites(34)}}), "line 5:"},
      {"a satellite listed twice", handMadeFile({{{"G01", "G02", "G01"}}}), "line 8:"},
      {"a 256-character line", handMadeHeader().insert(81, longLine + "\n"), "line 2:"},
      {"RINEX 3", rinex3, "line 1:"},
      {"ten observation types", tenTypes, "line 3:"},
      {"not an epoch line", handMadeHeader() + "garbage\n", "line 5:"},
      {"cut in the middle", whole.substr(0, whole.size() - 40), "line 12:"},
      {"value without its point", handMadeHeader() + handMadeEpoch(0, {{"G01"}}).replace(81 + 10, 1, "x"), "line 6:"},
      {"a null inside", handMadeFile({{satellites(2)}}).replace(200, 1, std::string(1, '\0')), "line 3:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::string source = dir.write("hand0010.21o", c.file);
    // An older target is put there first, to show that a failed conversion neither empties nor
    // removes it.
    dir.write("out/hand0010.21d", "old target\r\n");
    const Compressed out = compress(source, dir.file("out"));
    EXPECT_EQ(out.result, E_FAIL);
    EXPECT_NE(out.error.find(source), std::string::npos) << out.error;
    EXPECT_NE(out.error.find(c.line), std::string::npos) << out.error;
    EXPECT_EQ(dir.read("out/hand0010.21d"), "old target\r\n");
    // The old target has to be the only name left, so a half-written file beside it fails the test
    // as well.
    EXPECT_EQ(names(dir.file("out")), "hand0010.21d;");
  }
}

TEST(CompactRinexConverter, LinesUpTo255CharactersAreTaken) {
  testsupport::TempDir dir;
  std::string comment(60, ' ');
  comment += "COMMENT             ";
  // One character below the refused length, with the label in the same columns, so the two tests
  // together fix the limit between 255 and 256.
  comment.resize(255, 'x');
  const std::string file = handMadeHeader().insert(81, comment + "\n") + handMadeEpoch(0, {satellites(2)});
  const Compressed out = compress(dir.write("long0010.21o", file), dir.path());
  ASSERT_EQ(out.result, S_OK) << out.error;
  EXPECT_EQ(expanded(contents(out.path)), trimmedLines(file));
}

TEST(CompactRinexConverter, WriterGoldenFileWithCrLfAndLfGivesTheSameBytes) {
  // The output carries the time of the run to the minute. With the clock held still, two
  // conversions on either side of a minute change cannot differ by it.
  platform::process::ManualClock clock(std::chrono::system_clock::from_time_t(1700000000));
  platform::process::ScopedClock scoped(clock);
  testsupport::TempDir dir;
  const std::string golden = contents(std::string(TERRAK_TESTDATA_DIR) + "/rinex/trka0010.21o");
  // These two checks guard the test itself: a golden file without CR LF or without an event record
  // would let the rest pass while proving less.
  ASSERT_NE(golden.find("\r\n"), std::string::npos);
  ASSERT_NE(golden.find("                            3  1"), std::string::npos);  // an event record
  // Both sources have the same name, so each is converted in a folder of its own; in one folder
  // the second would replace the first.
  const Compressed fromCrLf = compress(dir.write("crlf/trka0010.21o", golden), dir.file("crlf"));
  const Compressed fromLf = compress(dir.write("lf/trka0010.21o", withoutCarriageReturns(golden)), dir.file("lf"));
  ASSERT_EQ(fromCrLf.result, S_OK) << fromCrLf.error;
  ASSERT_EQ(fromLf.result, S_OK) << fromLf.error;
  EXPECT_EQ(contents(fromCrLf.path), contents(fromLf.path));
  EXPECT_EQ(expanded(contents(fromLf.path)), trimmedLines(golden));
}

TEST(CompactRinexConverter, ConvertedRawFilesWithEventsExpandBack) {
  for (const qrdgen::Generation generation : {qrdgen::Generation::Older, qrdgen::Generation::Newer}) {
    SCOPED_TRACE(generation == qrdgen::Generation::Older ? "older" : "newer");
    testsupport::TempDir dir;
    const qrdgen::Output raw = rawtest::generated(rawtest::options(generation, 40));
    const std::string path = conversiontest::sourcePath(dir, generation, 1);
    rawtest::save(dir, std::filesystem::path(path).filename().string(), raw.bytes);
    auto converter = conversiontest::makeConverter(generation);
    // Observations alone are asked for, so the run has to give exactly one file, which is then the
    // source to compress.
    converter->put_TargetFileTypes(TargetFileObservation);
    const conversiontest::Conversion run = conversiontest::convert(*converter, {path}, dir.file("rinex"), dir.file("work"));
    ASSERT_EQ(run.result, S_OK) << run.error;
    ASSERT_EQ(run.files.size(), 1u);
    const std::string observations = contents(run.files[0]);
    bool event = false;
    for (std::size_t at = observations.find('\n'); at != std::string::npos; at = observations.find('\n', at + 1)) {
      // The index is that of an LF, so adding 29 gives column 29 of the next line, where the epoch
      // flag stands. Flags 2 to 5 with blanks in columns 1, 28 and 30 mark an event record; 0 and
      // 1 are passed over. The size is tested first to keep column 30 inside the text.
      if (observations.size() > at + 30 && observations[at + 1] == ' ' && observations[at + 29] > '1' &&
          observations[at + 29] <= '5' && observations[at + 28] == ' ' && observations[at + 30] == ' ')
        event = true;
    }
    // The random-looking variety of generated data is no proof by itself: without an event record
    // the round trip below would not test what the name promises.
    EXPECT_TRUE(event) << "the converted file holds no event record";
    const Compressed out = compress(run.files[0], dir.file("crx"));
    ASSERT_EQ(out.result, S_OK) << out.error;
    EXPECT_EQ(expanded(contents(out.path)), trimmedLines(observations));
  }
}

TEST(CompactRinexConverter, ProgramLineFromTheClockInUtcWithEnglishMonths) {
  testsupport::TempDir dir;
  const std::string source = dir.write("hand0010.21o", handMadeFile({{satellites(2)}}));
  // The locale and the zone are both set to something other than English and UTC, so a date
  // formatted through either would show up in the text.
  testsupport::ScopedCommaLocale german;
  ASSERT_TRUE(german.loaded());
  // 2026-03-04 23:59:30 UTC: a German or local form would differ ("Mär", the next day).
  platform::process::ManualClock clock(std::chrono::system_clock::from_time_t(1772668770));
  platform::process::ScopedClock scoped(clock);
  testsupport::ScopedEnv zone("TZ", "Asia/Shanghai");
  const Compressed out = compress(source, dir.path(), "Brevin 2.12");
  ASSERT_EQ(out.result, S_OK) << out.error;
  const std::string text = contents(out.path);
  // Just past the first CR LF, where the second header line begins.
  const std::size_t second = text.find("\r\n") + 2;
  EXPECT_EQ(text.substr(0, second),
            "1.0                 COMPACT RINEX FORMAT                    CRINEX VERS   / TYPE\r\n");
  // The seconds are dropped, not rounded: 23:59:30 is written as 23:59. The date starts at column
  // 41 and the label at column 61.
  EXPECT_EQ(text.substr(second, text.find("\r\n", second) + 2 - second),
            "Brevin 2.12                             04-Mar-26 23:59     CRINEX PROG / DATE\r\n");
}

TEST(CompactRinexConverter, StandardStreamsStayUsable) {
  // The inode tells whether a descriptor still leads to the same file. One that was closed would
  // fail fstat(), and one reopened on another file would give another number.
  struct stat inBefore {}, outBefore {};
  ASSERT_EQ(::fstat(STDIN_FILENO, &inBefore), 0);
  ASSERT_EQ(::fstat(STDOUT_FILENO, &outBefore), 0);
  testsupport::TempDir dir;
  EXPECT_EQ(compress(dir.write("hand0010.21o", handMadeFile({{satellites(2)}})), dir.path()).result, S_OK);
  // A refused source is tried as well, because the failing path leaves the converter by another
  // way than the successful one.
  EXPECT_EQ(compress(dir.write("bad0010.21o", "broken\n"), dir.path()).result, E_FAIL);
  struct stat inAfter {}, outAfter {};
  ASSERT_EQ(::fstat(STDIN_FILENO, &inAfter), 0);
  ASSERT_EQ(::fstat(STDOUT_FILENO, &outAfter), 0);
  EXPECT_EQ(inAfter.st_ino, inBefore.st_ino);
  EXPECT_EQ(outAfter.st_ino, outBefore.st_ino);
  EXPECT_GT(std::printf("standard output still open\n"), 0);
  EXPECT_EQ(std::fflush(stdout), 0);
}

// Counts how often the warning stands on standard error after converting the same shifted file
// twice. The captured text is searched from one past each hit, so each occurrence counts once.
int shiftedClockWarningsOfTwoConversions() {
  testsupport::TempDir dir;
  const std::string source = dir.write("hand0010.21o", handMadeFile(repeated(3, {satellites(4), Clock::Shifted})));
  ::testing::internal::CaptureStderr();
  compress(source, dir.path());
  compress(source, dir.path());
  const std::string written = ::testing::internal::GetCapturedStderr();
  int count = 0;
  for (std::size_t at = written.find(rinex::kShiftedClockWarning); at != std::string::npos;
       at = written.find(rinex::kShiftedClockWarning, at + 1))
    ++count;
  return count;
}

TEST(CompactRinexConverterDeathTest, ShiftedClockIsWarnedOncePerProcess) {
  // The warning is given once in a process, and earlier tests here may have used it up. The
  // threadsafe style runs the test program anew for the child, so the count starts fresh; a plain
  // fork would inherit the used-up state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The count leaves the child as its exit code: 1 is the one warning wanted, 0 would mean none
  // and 2 one for each conversion.
  EXPECT_EXIT(std::_Exit(shiftedClockWarningsOfTwoConversions()), ::testing::ExitedWithCode(1), "");
}

TEST(CompactRinexConverter, NullsAtTheEndAreWarnedOnStandardError) {
  testsupport::TempDir dir;
  // Nulls after the last line are only warned about and the conversion still succeeds, while a
  // null inside the file is refused.
  const std::string source = dir.write("hand0010.21o", handMadeFile({{satellites(2)}}) + std::string(3, '\0'));
  ::testing::internal::CaptureStderr();
  const Compressed out = compress(source, dir.path());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(rinex::kNullTailWarning), std::string::npos);
  EXPECT_EQ(out.result, S_OK);
}

TEST(CompactRinexConverter, NamesFoldersAndSlots) {
  // The folder is dropped and the ending becomes a small d even after a capital O. An empty target
  // stands for a name without two year digits and an o; a dot in the folder's name does not count
  // as the ending.
  const std::vector<std::pair<CString, CString>> fileNames = {
      {"site0010.05O", "site0010.05d"}, {"/a/site0010.05o", "site0010.05d"}, {"site0010.05n", ""},
      {"site.o", ""}, {"site", ""}, {"a.b/site0010.21o", "site0010.21d"}, {"站点0010.21o", "站点0010.21d"}};
  for (const auto& [source, target] : fileNames) EXPECT_EQ(CompactRinexFileName(source), target) << source;

  testsupport::TempDir dir;
  const std::string source = dir.write("站点/hand0010.21o", handMadeFile({{satellites(2)}}));
  CRinex2CRinex converter;
  // No source has been added yet, so the conversion has nothing to work on and fails.
  EXPECT_EQ(converter.Convert(dir.path(), nullptr, ""), E_FAIL);
  EXPECT_EQ(converter.AddSourceFile(""), E_INVALIDARG);
  EXPECT_EQ(converter.AddSourceFile(source), S_OK);
  // The time range, decimation and append mode are accepted, while the calls answered with
  // E_NOTIMPL below are not offered at all.
  EXPECT_EQ(converter.put_StartTime(1, 2), S_OK);
  EXPECT_EQ(converter.put_EndTime(1, 2), S_OK);
  EXPECT_EQ(converter.put_Decimation(5), S_OK);
  EXPECT_EQ(converter.put_AppendMode("a", "b", 1), S_OK);
  EXPECT_EQ(converter.put_PersistDecimator(1), E_NOTIMPL);
  double statistic = 0;
  EXPECT_EQ(converter.get_Statistic(&statistic), E_NOTIMPL);
  EXPECT_EQ(converter.ConnectProgress(nullptr), E_NOTIMPL);
  EXPECT_EQ(converter.DeleteDecimatorPersistance(), E_NOTIMPL);
  // A text set beforehand shows that the call really writes an empty warning.
  CString warning = "x";
  EXPECT_EQ(converter.get_Warning(&warning), S_OK);
  EXPECT_EQ(warning, "");

  // A folder that cannot be made: the library's message naming what stands in its way; the
  // next conversion clears it.
  dir.write("plain", "x");
  EXPECT_EQ(converter.Convert(dir.file("plain/sub"), nullptr, ""), E_FAIL);
  EXPECT_EQ(errorOf(converter), "Create directory failed (Access, Protection) : " + platform::fs::shownPath(dir.file("plain")) +
                                      " (a file, not a folder)");
  CConvertedFiles produced;
  // An empty folder stands for the source's own: the source was written below 站点, and the compact
  // file is expected beside it.
  EXPECT_EQ(converter.Convert("", &produced, ""), S_OK);
  EXPECT_EQ(errorOf(converter), "");
  CString path;
  produced.get_FileData(0, path, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(path, dir.file("站点/hand0010.21d"));
  EXPECT_TRUE(std::filesystem::is_regular_file(path));

  // Not an observation name, a folder or a FIFO as source: nothing is written.
  const std::string navigation = dir.write("nav/site0010.21n", handMadeFile({}));
  EXPECT_EQ(compress(navigation, dir.file("nav")).result, E_FAIL);
  // Opening a FIFO to read normally waits for a writer. None exists here, so a converter that
  // opened it that way would hang instead of failing.
  ASSERT_EQ(::mkfifo(dir.file("nav/fifo0010.21o").c_str(), 0600), 0);
  EXPECT_EQ(compress(dir.file("nav/fifo0010.21o"), dir.file("nav")).result, E_FAIL);
  std::filesystem::create_directory(dir.file("nav/dir0010.21o"));
  EXPECT_EQ(compress(dir.file("nav/dir0010.21o"), dir.file("nav")).result, E_FAIL);
  EXPECT_EQ(names(dir.file("nav")), "dir0010.21o;fifo0010.21o;site0010.21n;");
  CString output;
  EXPECT_EQ(CompressToCompactRinex("", dir.path(), output, "", nullptr), E_INVALIDARG);
  // Unlike the converter's Convert(), the function does not take an empty folder for the source's
  // own and refuses it.
  EXPECT_EQ(CompressToCompactRinex(source, "", output, "", nullptr), E_INVALIDARG);
}

// A full disk is told as a full disk in a folder named in GBK bytes too: the reason is read
// before the file's name is shown (showing a name in GBK bytes converts text, which may change
// errno).
TEST(CompactRinexConverter, AFullDiskIsToldAsAFullDiskInAGbkFolder) {
  testsupport::TempDir dir;
  testsupport::SmallTmpfs tmpfs(dir.file("small"), "size=64k");
  // Mounting may not be allowed where the tests run; the test is then skipped with the reason.
  if (!tmpfs.mounted()) GTEST_SKIP() << "no tmpfs of our own: " << tmpfs.why();
  const std::string gbk = platform::text::utf8ToGbk("测量");
  const std::string alone = platform::text::utf8ToGbk("你");
  std::filesystem::create_directories(dir.file("small/" + gbk));
  // The UTF-8 twin makes the first GBK folder one that is shown with a mark, while the second has
  // no twin, so both ways of showing a name are tried.
  std::filesystem::create_directories(dir.file("small/测量"));
  std::filesystem::create_directories(dir.file("small/" + alone));
  const std::string source = dir.write("in/hand0010.21o", handMadeFile({{satellites(2)}}));
  // The disk is filled only after the folders are made, since they need room on it too. The source
  // lies outside it and stays readable.
  tmpfs.fill();
  for (const std::string& folder : {dir.file("small/" + gbk), dir.file("small/" + alone)}) {
    const Compressed out = compress(source, folder);
    EXPECT_EQ(out.result, E_FAIL);
    // The text is taken from strerror() for ENOSPC, so a reason lost to another errno value shows
    // up here.
    EXPECT_NE(out.error.find(std::strerror(ENOSPC)), std::string::npos) << out.error;
    EXPECT_FALSE(std::filesystem::exists(folder + "/hand0010.21d"));
  }
}

// Each refusal names its file as the user reads files, by its drive path, a GBK folder beside
// its UTF-8 twin marked; never by the machine's path.
TEST(CompactRinexConverter, RefusalsNameTheirFilesByDrivePaths) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive('T', dir.path());
  const std::string gbk = platform::text::utf8ToGbk("测量");
  // This file keeps the UTF-8 twin in place through all rows; without it the GBK folder would not
  // be marked in the messages.
  dir.write("测量/.keep", "");
  const struct Row {
    const char* what;
    std::string folder;  // the target folder as the caller gives it
    std::string blocked;  // what stands in the way, below the test folder
    bool fifo;            // a FIFO there, else a file
    std::string shown;
  } rows[] = {
      {"a FIFO at the target name", "T:\\out", "out/hand0010.21d", true, "T:\\out\\hand0010.21d"},
      {"a FIFO at the target name in a GBK folder", "T:\\" + gbk, gbk + "/hand0010.21d", true,
       "T:\\测量 (GBK)\\hand0010.21d"},
      {"a GBK file where a folder should be", "T:\\" + gbk + "\\sub", gbk, false, "T:\\测量 (GBK)"},
  };
  const std::string source = dir.write("in/hand0010.21o", handMadeFile({{satellites(2)}}));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // What one row leaves would spoil the next: the GBK name is a folder holding a FIFO in one row
    // and a plain file in another.
    std::filesystem::remove_all(dir.file("out"));
    std::filesystem::remove_all(dir.file(gbk));
    std::filesystem::create_directories(dir.file("out"));
    if (row.fifo) {
      std::filesystem::create_directories(std::filesystem::path(dir.file(row.blocked)).parent_path());
      ASSERT_EQ(::mkfifo(dir.file(row.blocked).c_str(), 0600), 0);
    } else {
      dir.write(row.blocked, "x");
    }
    const Compressed out = compress(source, row.folder);
    EXPECT_EQ(out.result, E_FAIL);
    EXPECT_NE(out.error.find(row.shown), std::string::npos) << out.error;
    // The temporary folder's own path must not appear; only the T: form may name the file.
    EXPECT_EQ(out.error.find(dir.path()), std::string::npos) << out.error;
  }
}

// A target name that leads to no single file (two files beside it read as it) is refused
// naming it as the user reads it, a GBK folder by its characters, and neither file is touched.
TEST(CompactRinexConverter, ATargetNameOfTwoFilesIsNamedAsItReads) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive('T', dir.path());
  const std::string gbk = platform::text::utf8ToGbk("测量");
  // Both names differ from hand0010.21d in letter case only, so neither is the exact target and
  // there is no telling which one to replace.
  dir.write(gbk + "/Hand0010.21d", "one");
  dir.write(gbk + "/HAND0010.21D", "two");
  const std::string source = dir.write("in/hand0010.21o", handMadeFile({{satellites(2)}}));
  const Compressed out = compress(source, "T:\\" + gbk);
  EXPECT_EQ(out.result, E_FAIL);
  // Searching backwards from position 0 tests only the beginning, which leaves the reason after
  // the colon open. The folder carries no mark here because it has no UTF-8 twin.
  EXPECT_EQ(out.error.rfind("cannot replace T:\\测量\\hand0010.21d: ", 0), 0u) << out.error;
  EXPECT_EQ(dir.read(gbk + "/Hand0010.21d"), "one");
  EXPECT_EQ(dir.read(gbk + "/HAND0010.21D"), "two");
}

}  // namespace
