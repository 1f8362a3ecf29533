/*
 * Checks the Lomra command line from inside the test process. Tests of whole runs hand a word list
 * and a LomraTestConsole to LomraMain, then compare the return code and the captured text, and in
 * places the number of key waits. Narrower tests call the option parser, the mode choice, the code
 * texts and the path helpers directly. Checks that need real files use the LomraChecks fixture,
 * which maps drive T: to a temporary folder so that arguments can be drive paths. The last test
 * swaps the process's own standard input and has to put it back.
 */
#include "format/export/LomraConsole.h"
#include "format/export/LomraMain.h"
#include "format/export/LomraOptions.h"
#include "format/export/LomraPaths.h"
#include "format/export/LomraReturnCodes.h"
#include "format/export/tests/LomraTestConsole.h"
#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

namespace {

using lomra::LomraMain;

// Compared byte for byte with the output, for an empty command line as well as for /?, so a change
// to the program's usage text, even in its spacing, has to be made here too. It ends without a
// newline.
const char* const kUsage =
    "----------------------------------\n"
    " Lomra - Corvex\n"
    " Version: 1.14\n"
    " Date:    02.10.2006\n"
    "----------------------------------\n"
    "\n"
    "Lomra creates an ASCII file from a JDQ database\n"
    "\n\n\n"
    "possible options:\n"
    "\n"
    " /a Append/Overwrite      Output\n"
    "                          0: Overwrite (default)\n"
    "                          1: Append\n"
    " /c \"RGCSLocation\"        The location (path) of the RGCS file\n"
    " /f \"FormatFile\"          The format file (path and filename) to be used\n"
    "                          in conversion\n"
    " /g \"GeoidLocation\"       The location (path) of the geoid file\n"
    " /l \"JoblistFile\"         A temporary file (path and filename), which contains\n"
    "                          a list of jobs from the location of the databases\n"
    " /j \"JobName\"             The name of the job\n"
    " /o \"OutputFile\"          The output file (path and filename) to be created\n"
    " /p \"DatabaseLocation\"    The location (path) of the databases\n"
    " /r PointFilter           The type of point filter applied\n"
    "                          0: Highest point class (default)\n"
    "                          1: All point classes\n"
    " /s Sorting               The type of sorting used\n"
    "                          0: Forward time (default)\n"
    "                          1: Database Id\n"
    " /t SetupMeasurements     Kind of Setup measurements output\n"
    "                          0: All Blocks (default)\n"
    "                          1: Setup only\n"
    " /v Version               Shows the Lomra version number\n"
    " /? Information\n"
    "\n\n"
    "return codes:\n"
    "\n"
    " 0:  Conversion OK\n"
    " 1:  Conversion failed\n"
    " 2:  Invalid or too much options\n"
    " 3:  File generation failed\n"
    " 4:  Wrong job type\n"
    " 5:  Database could not be accessed\n"
    " 6:  Format file could not be found\n"
    " 7:  Job path does not exist\n"
    " 8:  Location for output file does not exist\n"
    " 9:  Location for joblist file does not exist\n"
    " 10: Job not found\n"
    " 11: Geoid file not found\n"
    " 12: RGCS file not found\n"
    " 13: Wrong Geoid model\n"
    " 14: Wrong RGCS model\n"
    " 15: Path for JDQ-Folder is too long (more than 169 characters)\n"
    " 16: No Jobs found\n"
    "\n"
    "Press any key to continue!";

TEST(LomraUsage, NoArgumentPrintsTheUsageWaitsForAKeyAndEndsWith0) {
  LomraTestConsole t;
  // An empty command line counts as a request for help, not as a wrong one, so it returns 0 rather
  // than 2.
  EXPECT_EQ(LomraMain({}, t.console), 0);
  EXPECT_EQ(t.text(), kUsage);
  EXPECT_EQ(t.waits, 1);
}

TEST(LomraUsage, QuestionMarkShowsTheUsageAndVShowsTheVersion) {
  LomraTestConsole help;
  EXPECT_EQ(LomraMain({"/?"}, help.console), 0);
  EXPECT_EQ(help.text(), kUsage);
  // A new console for the second run keeps its exact text and its wait count of 1 apart from those
  // of the first.
  LomraTestConsole version;
  EXPECT_EQ(LomraMain({"/v"}, version.console), 0);
  EXPECT_EQ(version.text(), "\nVersion= 1.14\nPress any key to continue!");
  EXPECT_EQ(version.waits, 1);
}

TEST(LomraReturnCodes, TextsOfTheCodes) {
  // Code 0 is the one text here without the word Error. One-digit codes have two spaces after the
  // colon and two-digit codes one, so the messages line up.
  EXPECT_EQ(lomra::LomraReturnCodeText(0), "0:  Conversion OK");
  EXPECT_EQ(lomra::LomraReturnCodeText(10), "Error 10: Job not found");
  EXPECT_EQ(lomra::LomraReturnCodeText(11), "Error 11: Geoid file not found");
  // Codes 2, 8, 15 and 16 stand in the usage list, yet an empty text is expected for them here, so
  // a caller cannot rely on this function for every code's message. 17 and -1 lie outside the
  // list.
  for (int code : {2, 8, 15, 16, 17, -1}) EXPECT_EQ(lomra::LomraReturnCodeText(code), "") << code;
}

// One run and its expected result. The output is the whole text in two of the tables, but only its
// ending in the test of names that fit two files.
struct CommandCase {
  std::vector<std::string> arguments;
  int exitCode;
  std::string output;
};

TEST(LomraCommandLine, InvalidCommandLinesEndWith2) {
  // A bad or absent value for /s or /a is reported with the option's name and a trailing space;
  // the other rows get the general text. Among those, /l together with /j is refused although each
  // is a valid option, and tgm is refused because the batch marker is case sensitive.
  const CommandCase cases[] = {
      {{"p", "/j", "x"}, 2, "Error 2:  Invalid or too much options"},
      {{"/s", "2"}, 2, "Error 2: invalid value for option /s "},
      {{"/p", "C:\\p", "/a", "7"}, 2, "Error 2: invalid value for option /a "},
      {{"/p", "C:\\p", "/s"}, 2, "Error 2: invalid value for option /s "},  // no value word
      {{"/x"}, 2, "Error 2:  Invalid or too much options"},
      {{"/p", "C:\\p", "/l", "C:\\l.txt", "/j", "job"}, 2, "Error 2:  Invalid or too much options"},
      {{"/p", "C:\\p", "/d", "tgm"}, 2, "Error 2:  Invalid or too much options"},
  };
  for (const CommandCase& c : cases) {
    LomraTestConsole t;
    // The first word labels a failure, so each row needs at least one argument: indexing an empty
    // vector is undefined.
    EXPECT_EQ(LomraMain(c.arguments, t.console), c.exitCode) << c.arguments[0];
    EXPECT_EQ(t.text(), c.output) << c.arguments[0];
  }
}

TEST(LomraCommandLine, OptionsAreParsedAsTheProgramAlwaysHas) {
  LomraTestConsole t;
  lomra::LomraOptions o;
  // The option letter matches in either case. Words up to the next option are joined with a space,
  // so My and Job give "My Job", and a repeated option adds to its earlier value: "C:\a" and then
  // "b" give "C:\a b". A final /o without a value is accepted and leaves the file name empty,
  // whereas /s without one is an error.
  o.arguments = {"/S", "1", "/j", "My", "Job", "/P", "C:\\a", "/p", "b", "/r", "65537", "/t", "0", "/o"};
  ASSERT_EQ(lomra::LomraParseOptions(o, t.console), lomra::kParsed);
  EXPECT_EQ(o.sorting, 1);
  EXPECT_EQ(o.jobName, "My Job");
  EXPECT_EQ(o.databaseLocation, "C:\\a b");
  EXPECT_EQ(o.pointFilter, 1);  // 16 bits: 65537 reads as 1
  EXPECT_EQ(o.setupMeasurements, 0);
  // /a was not given, so this is the default, overwrite.
  EXPECT_EQ(o.append, 0);
  EXPECT_EQ(o.outputFile, "");
  EXPECT_EQ(t.text(), "");
}

TEST(LomraCommandLine, ModesInTheirOrder) {
  lomra::LomraOptions list;
  list.databaseLocation = "C:\\p";
  list.jobListFile = "C:\\l.txt";
  EXPECT_EQ(lomra::LomraSelectMode(list), lomra::kJobListMode);
  lomra::LomraOptions convert;
  convert.databaseLocation = "C:\\p";
  convert.jobName = "j";
  convert.formatFile = "f.frt";
  convert.outputFile = "o.txt";
  // The marker alone would ask for a batch, but with job, format and output all present conversion
  // must win, so that choice has to come before the batch one.
  convert.batchMarker = "Tgm";
  EXPECT_EQ(lomra::LomraSelectMode(convert), lomra::kConversionMode);
  lomra::LomraOptions batch;
  batch.databaseLocation = "C:\\p";
  batch.batchMarker = "Tgm";
  EXPECT_EQ(lomra::LomraSelectMode(batch), lomra::kBatchMode);
  // Only the marker's case changes, which shows that it is compared exactly.
  batch.batchMarker = "TGM";
  EXPECT_EQ(lomra::LomraSelectMode(batch), lomra::kNoMode);
}

TEST(LomraPaths, ExtensionRuleAndSafeNames) {
  // "a.frt" and "ab.fr" both have five characters; what decides is whether three of them follow
  // the dot.
  EXPECT_TRUE(lomra::LomraHasExtension("a.frt"));
  EXPECT_TRUE(lomra::LomraHasExtension("a.fr"));   // too short to tell
  EXPECT_FALSE(lomra::LomraHasExtension("ab.fr"));  // a two-letter extension
  EXPECT_FALSE(lomra::LomraHasExtension("C:\\x\\format"));
  // A double dot turns into a single underscore and the slash into another, so "../x" gives "__x".
  // In the next case the lone dot before f stays, as only separators, colons and double dots are
  // replaced.
  EXPECT_EQ(lomra::LomraSafeNamePart("../x"), "__x");
  EXPECT_EQ(lomra::LomraSafeNamePart("a\\b/c:d..e.f"), "a_b_c_d_e.f");
  EXPECT_EQ(lomra::LomraFolderOf("C:\\a\\b.txt"), "C:\\a");
  EXPECT_EQ(lomra::LomraFolderOf("b.txt"), "");
}

// A path text keeps the bytes it came with: its folder ends at its last separator, in UTF-8
// (whose bytes are never a separator's) and in GBK (where a trail byte may look like one).
TEST(LomraPaths, TheFolderOfATextInEitherEncoding) {
  // Each row breaks a simpler rule. Read as GBK pairs, the UTF-8 bytes E6 95 B0 would leave B0 to
  // swallow the separator 5C. A plain byte search for 5C would cut the third row inside its last
  // character. In the fourth, pairing that slips by one byte would join DD with the real
  // separator.
  const struct {
    std::string text;
    std::string folder;
  } rows[] = {
      {"T:\\数\\f.txt", "T:\\数"},  // UTF-8 E6 95 B0, then the separator
      {"T:\\测量\\f.txt", "T:\\测量"},
      {"T:\\\xB2\xE2\x81\x5C.txt", "T:"},                               // GBK 测乗: its trail byte 0x5C is no separator
      {"T:\\\xCA\xFD\xBE\xDD\\f.txt", "T:\\\xCA\xFD\xBE\xDD"},  // 数据 in GBK bytes
  };
  for (const auto& row : rows) EXPECT_EQ(lomra::LomraFolderOf(row.text), row.folder) << row.text;
}

// The drive is built from dir.path(), so dir must be declared before it; destruction in reverse
// order then removes the mapping before the folder.
class LomraChecks : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive{'T', dir.path()};
  void SetUp() override {
    // The .keep files make JDQ and DATA exist while holding no database, which is what leads to
    // codes 16 and 10 below. ab.fr is really on disk, yet a conversion naming it is expected to
    // end with 6.
    dir.write("JDQ/.keep", "");
    dir.write("CONVERT/f.frt", "@frt_orig\n");
    dir.write("CONVERT/ab.fr", "@frt_orig\n");
    dir.write("DATA/.keep", "");
  }
};

TEST_F(LomraChecks, JobFolderOf169CharactersIsAcceptedAnd170Refused) {
  std::string location = "T:\\JDQ";
  // "T:\JDQ" has 6 characters, so 163 backslashes bring it to 169. Repeated separators still name
  // the same folder, so the length changes and the target does not.
  location.append(169 - location.size(), '\\');
  ASSERT_EQ(location.size(), 169u);
  LomraTestConsole accepted;
  // Code 16 shows that the length check passed and the folder was searched; one more backslash
  // makes 170 and gives 15 instead.
  EXPECT_EQ(LomraMain({"/p", location, "/l", "T:\\DATA\\JobList.txt"}, accepted.console), 16);
  EXPECT_EQ(accepted.text(), "Error 16: No Jobs found");
  LomraTestConsole refused;
  EXPECT_EQ(LomraMain({"/p", location + "\\", "/l", "T:\\DATA\\JobList.txt"}, refused.console), 15);
  EXPECT_EQ(refused.text(), "Error 15: Path for JDQ-Folder is too long (more than 169 characters)");
  EXPECT_EQ(refused.waits, 1);
}

TEST_F(LomraChecks, ConversionChecksComeInTheirOrderBeforeAnyDatabaseAccess) {
  // No database holds job J, so a row that ends with a code other than 10 shows its check
  // answering before the job lookup.
  const CommandCase cases[] = {
      {{"/j", "J", "/f", "T:\\CONVERT\\f.frt", "/o", "T:\\DATA\\o.txt", "/p", "T:\\missing"}, 7,
       "Error 7:  Job path does not exist"},
      {{"/j", "J", "/f", "T:\\CONVERT\\ab.fr", "/o", "T:\\DATA\\o.txt", "/p", "T:\\JDQ"}, 6,
       "Error 6:  Format file could not be found"},
      {{"/j", "J", "/f", "T:\\CONVERT\\none.frt", "/o", "T:\\DATA\\o.txt", "/p", "T:\\JDQ"}, 6,
       "Error 6:  Format file could not be found"},
      {{"/j", "J", "/f", "T:\\CONVERT\\f.frt", "/o", "T:\\DATA\\o.txt", "/p", "T:\\JDQ", "/g", "T:\\DATA\\g.gdm"}, 11,
       "Error 11: Geoid file not found"},
      {{"/j", "J", "/f", "T:\\CONVERT\\f.frt", "/o", "T:\\DATA\\o.txt", "/p", "T:\\JDQ", "/c", "T:\\DATA\\r.rgm"}, 12,
       "Error 12: RGCS file not found"},
      // The job folder holds no database: only a check made before any access can answer.
      {{"/j", "J", "/f", "T:\\CONVERT\\f.frt", "/o", "T:\\nowhere\\o.txt", "/p", "T:\\JDQ"}, 8,
       "Error 8:  Location for output file does not exist"},
      {{"/j", "J", "/f", "T:\\CONVERT\\f.frt", "/o", "T:\\DATA\\o.txt", "/p", "T:\\JDQ"}, 10,
       "Error 10: Job not found"},
  };
  for (const CommandCase& c : cases) {
    LomraTestConsole t;
    // Labelled by the expected output, since every row starts with the same word, /j.
    EXPECT_EQ(LomraMain(c.arguments, t.console), c.exitCode) << c.output;
    EXPECT_EQ(t.text(), c.output);
  }
}

// An argument that could name two files (names differing only in case, none of them its very
// bytes) is refused with its reason before the code's line, and neither file is touched.
TEST_F(LomraChecks, AnArgumentThatCouldNameTwoFilesIsRefusedWithItsReason) {
  // These pairs need a case-sensitive file system; elsewhere the second write would replace the
  // first file and nothing would be ambiguous.
  dir.write("CONVERT/two.frt", "@frt_lower\n");
  dir.write("CONVERT/TWO.frt", "@frt_upper\n");
  dir.write("DATA/out.txt", "lower\n");
  dir.write("DATA/OUT.txt", "upper\n");
  // Each row's output ends with its code's line.
  const CommandCase rows[] = {
      {{"/j", "J", "/f", "T:\\CONVERT\\Two.frt", "/o", "T:\\DATA\\o.txt", "/p", "T:\\JDQ"}, 6,
       "Error 6:  Format file could not be found"},
      {{"/j", "J", "/f", "T:\\CONVERT\\f.frt", "/o", "T:\\DATA\\Out.txt", "/p", "T:\\JDQ"}, 1,
       "Error 1:  Conversion failed"},
  };
  for (const CommandCase& row : rows) {
    LomraTestConsole t;
    EXPECT_EQ(LomraMain(row.arguments, t.console), row.exitCode) << t.text();
    EXPECT_NE(t.text().find("could name either of two files"), std::string::npos) << t.text();
    // The message must speak of the drive path the user typed, not of the host folder behind drive
    // T:.
    EXPECT_EQ(t.text().find(dir.path()), std::string::npos) << t.text();
    // The smaller of the two sizes keeps the start from going below zero: with 10 characters
    // printed and 27 expected, it compares all 10 and fails instead of throwing.
    EXPECT_EQ(t.text().substr(t.text().size() - std::min(t.text().size(), row.output.size())), row.output);
  }
  // Read back under their exact names, to show that the refused run wrote to neither candidate.
  EXPECT_EQ(dir.read("DATA/out.txt"), "lower\n");
  EXPECT_EQ(dir.read("DATA/OUT.txt"), "upper\n");
  EXPECT_EQ(dir.read("CONVERT/two.frt"), "@frt_lower\n");
}

}  // namespace

namespace {

// Standard input that is no terminal: the program's own console never reads a key from it
// (a key read would take the byte waiting in the pipe, or block on an empty one).
TEST(LomraConsole, WaitsForAKeyOnlyOnATerminal) {
  int input[2];
  ASSERT_EQ(::pipe(input), 0);
  ASSERT_EQ(::write(input[1], "k", 1), 1);
  // Standard input belongs to the whole process, so it is saved here and restored right after the
  // pause, before later tests can use it.
  const int savedStdin = ::dup(STDIN_FILENO);
  ASSERT_GE(savedStdin, 0);
  ASSERT_EQ(::dup2(input[0], STDIN_FILENO), STDIN_FILENO);
  lomra::LomraStandardConsole().pause();
  ::dup2(savedStdin, STDIN_FILENO);
  ::close(savedStdin);
  char waiting = 0;
  // The write end is still open, so if pause() had taken the byte this read would block: a
  // regression shows up as a hang, not as a failed comparison.
  EXPECT_EQ(::read(input[0], &waiting, 1), 1);
  EXPECT_EQ(waiting, 'k');
  ::close(input[0]);
  ::close(input[1]);
}

}  // namespace
