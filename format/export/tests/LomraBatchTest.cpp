#include "format/export/LomraBatch.h"
#include "format/export/LomraMain.h"
#include "format/export/LomraReturnCodes.h"
#include "format/export/tests/LomraProject.h"
#include "format/export/tests/LomraTestConsole.h"
#include "maker/gx/GxSqlite.h"
#include "platform/text/Codepage.h"
#include "tools/testsupport/SmallTmpfs.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::set<std::string> filesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) names.insert(entry.path().filename().string());
  return names;
}

TEST(LomraBatch, TwoFormatFilesWithoutSortingAndFilterGiveEightFilesInTheirOrder) {
  LomraProject project;
  project.addJob("a", sampleJob("Alpha"));
  LomraTestConsole t;
  ASSERT_EQ(lomra::LomraMain({"/p", "T:", "/d", "Tgm"}, t.console), 0);
  const std::set<std::string> expected = {
      "JobList.txt", "Lomra_overview.log", "Alpha_export_Main_ID_SUAll.txt", "Alpha_export_ALL_ID_SUAll.txt",
      "Alpha_export_ALL_Time_SUAll.txt", "Alpha_export_Main_Time_SUAll.txt", "Alpha_points_Main_ID_SUAll.txt",
      "Alpha_points_ALL_ID_SUAll.txt", "Alpha_points_ALL_Time_SUAll.txt", "Alpha_points_Main_Time_SUAll.txt"};
  EXPECT_EQ(filesIn(project.dir.file("DATA")), expected);
  EXPECT_EQ(project.read("DATA/Lomra_overview.log"), "No Error occured!");
  const std::string console = t.text();
  const std::string order[] = {"     Filter: Main\n    Sorting: ID\n", "     Filter: ALL\n    Sorting: ID\n",
                               "     Filter: ALL\n    Sorting: Time\n", "     Filter: Main\n    Sorting: Time\n"};
  std::size_t at = 0;
  for (const std::string& step : order) {
    at = console.find(step, at);
    ASSERT_NE(at, std::string::npos) << step;
  }
  EXPECT_EQ(console.rfind("Writing Joblist: T:\\DATA\\JobList.txt\n0:  Conversion OK\n", 0), 0u);
  EXPECT_NE(console.find("\nConvert Job: Alpha\n Formatfile: points\n"), std::string::npos);
  EXPECT_NE(console.find("  SetupMeas: SUAll\n0:  Conversion OK\n"), std::string::npos);
  EXPECT_EQ(console.substr(console.size() - 23), "\n\nGeneration finished!\n");
}

// The cost of a batch grows with its conversions, not with conversions times databases: each
// job's database is opened once for all of its conversions (two format files, four
// combinations), and no other database is opened to find it.
TEST(LomraBatch, EachJobsDatabaseIsOpenedOnceForAllItsConversions) {
  for (const int jobs : {1, 5}) {
    SCOPED_TRACE(std::to_string(jobs) + " jobs");
    LomraProject project;
    for (int job = 0; job < jobs; ++job) project.addJob("d" + std::to_string(job), sampleJob("Job" + std::to_string(job)));
    LomraTestConsole t;
    lomra::LomraBatch batch("T:\\DATA", "T:", t.console);
    ASSERT_EQ(batch.WriteJobList(""), 0);
    const std::size_t before = gx::databaseOpens();
    batch.LomraConvertAll("", -1, -1, 0);
    EXPECT_EQ(gx::databaseOpens() - before, static_cast<std::size_t>(jobs));
    EXPECT_EQ(batch.Finish(), 0);
    // Every job's eight outputs, the job list and the log.
    EXPECT_EQ(filesIn(project.dir.file("DATA")).size(), static_cast<std::size_t>(jobs * 8 + 2));
  }
}

TEST(LomraBatch, GivenOptionsChooseTheCombinations) {
  LomraProject project;
  project.addJob("a", sampleJob("Alpha"));
  LomraTestConsole t;
  ASSERT_EQ(lomra::LomraMain({"/p", "T:", "/d", "Tgm", "/f", "points.frt", "/s", "0", "/t", "1"}, t.console), 0);
  EXPECT_EQ(filesIn(project.dir.file("DATA")),
            (std::set<std::string>{"JobList.txt", "Lomra_overview.log", "Alpha_points_Main_Time_SUOnly.txt",
                                   "Alpha_points_ALL_Time_SUOnly.txt"}));
}

TEST(LomraBatch, AMissingGeoidFileIsLoggedWith11AndOpensNoDatabase) {
  LomraProject project;
  gx::fixtures::JobSpec job = sampleJob("Geo");
  gx::fixtures::CoordSysSpec cs;
  cs.geoidName = "G";
  cs.geoidFile = "missing.gdm";
  job.coordSystems = {cs};
  project.addJob("g", job);
  LomraTestConsole t;
  ASSERT_EQ(lomra::LomraMain({"/p", "T:", "/d", "Tgm", "/f", "points.frt", "/s", "1", "/r", "1"}, t.console), 0);
  const std::string rule(95, '-');
  EXPECT_EQ(project.read("DATA/Lomra_overview.log"),
            rule + "\r\nJobname:     Geo\r\nFormatfile:  T:\\CONVERT\\points.frt\r\n"
                   "Outfilename: T:\\DATA\\Geo_points_ALL_ID_SUAll.txt\r\nJDQFolder:   T:\\JDQ\r\n"
                   "Geoidfile:   T:\\DATA\\GPS\\GEOID\\missing.gdm\r\nRGCSFile:    \r\nSortCrit:    ID\r\n"
                   "PointFilter: ALL\r\nSetupMeas:   SUAll\r\nError 11: Geoid file not found\r\n" +
                rule + "\r\n");
  EXPECT_NE(t.text().find("Error 11: Geoid file not found\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(project.dir.file("DATA/Geo_points_ALL_ID_SUAll.txt")));
}

TEST(LomraBatch, AJobNamedToClimbOutStaysInsideTheOutputFolder) {
  LomraProject project;
  project.addJob("x", sampleJob("../x"));
  LomraTestConsole t;
  ASSERT_EQ(lomra::LomraMain({"/p", "T:", "/d", "Tgm", "/f", "points.frt", "/s", "1", "/r", "1"}, t.console), 0);
  EXPECT_TRUE(std::filesystem::exists(project.dir.file("DATA/__x_points_ALL_ID_SUAll.txt")));
  EXPECT_EQ(filesIn(project.dir.path()), std::set<std::string>{});
  EXPECT_EQ(project.read("DATA/Lomra_overview.log"), "No Error occured!");
}

// A job whose name holds a line end, which its job list line holds as a space, is converted
// from its database all the same, under that name.
TEST(LomraBatch, AJobWhoseNameHoldsALineEndIsConverted) {
  for (const char* name : {"L1\nL2", "L1\r\nL2"}) {
    SCOPED_TRACE(name);
    LomraProject project;
    project.addJob("nl", sampleJob(name));
    LomraTestConsole t;
    ASSERT_EQ(lomra::LomraMain({"/p", "T:", "/d", "Tgm", "/f", "points.frt", "/s", "1", "/r", "1"}, t.console), 0);
    EXPECT_EQ(filesIn(project.dir.file("DATA")),
              (std::set<std::string>{"JobList.txt", "Lomra_overview.log", "L1 L2_points_ALL_ID_SUAll.txt"}));
    EXPECT_EQ(project.read("DATA/Lomra_overview.log"), "No Error occured!");
  }
}

TEST(LomraBatch, AMissingProjectOrFormatFileStopsBeforeAnyWork) {
  LomraProject project;
  LomraTestConsole missing;
  EXPECT_EQ(lomra::LomraMain({"/p", "T:\\none", "/d", "Tgm"}, missing.console), 7);
  EXPECT_EQ(missing.text(), "T:\\none\nProjectpath does not exist!\n");
  EXPECT_EQ(missing.waits, 1);
  LomraTestConsole format;
  EXPECT_EQ(lomra::LomraMain({"/p", "T:", "/d", "Tgm", "/f", "none.frt"}, format.console), 6);
  EXPECT_EQ(format.text(), "T:\\CONVERT\\none.frt\nError 6:  Format file could not be found");
  LomraTestConsole empty;
  EXPECT_EQ(lomra::LomraMain({"/p", "T:", "/d", "Tgm"}, empty.console), 16);
  EXPECT_EQ(empty.text(), "Writing Joblist: T:\\DATA\\JobList.txt\n\nWriting Joblist failed, cannot continue!\n");
}

}  // namespace

namespace {

// Two jobs whose names the safe form of a file name joins ("X:1" and "X_1") have two outputs:
// the second takes the next free form, and the console says which and why.
TEST(LomraBatch, JobsWhoseSafeNamesMeetGetOutputsOfTheirOwn) {
  LomraProject project;
  gx::fixtures::JobSpec first = sampleJob("X:1");
  gx::fixtures::JobSpec second = sampleJob("X_1");
  second.points.resize(1);
  project.addJob("x1", first);
  project.addJob("x2", second);
  LomraTestConsole t;
  ASSERT_EQ(lomra::LomraMain({"/p", "T:", "/d", "Tgm", "/f", "points.frt", "/s", "1", "/r", "1"}, t.console), 0);
  EXPECT_EQ(filesIn(project.dir.file("DATA")),
            (std::set<std::string>{"JobList.txt", "Lomra_overview.log", "X_1_points_ALL_ID_SUAll.txt",
                                   "X_1_points_ALL_ID_SUAll(2).txt"}));
  EXPECT_NE(project.read("DATA/X_1_points_ALL_ID_SUAll.txt"), project.read("DATA/X_1_points_ALL_ID_SUAll(2).txt"));
  EXPECT_NE(t.text().find("\"X_1 (x2), points, ALL, ID, SUAll\" is written to T:\\DATA\\X_1_points_ALL_ID_SUAll(2).txt: "
                          "\"X:1 (x1), points, ALL, ID, SUAll\" writes T:\\DATA\\X_1_points_ALL_ID_SUAll.txt in this run\n"
                          "0:  Conversion OK\n"),
            std::string::npos)
      << t.text();
  EXPECT_EQ(project.read("DATA/Lomra_overview.log"), "No Error occured!");
}

// Format files named 测量 in UTF-8 and in GBK bytes: each is converted from its own file, and
// their outputs are named by the characters (no name in mojibake), the second taking the next
// free form.
TEST(LomraBatch, TwinFormatFilesEachGiveTheirOwnOutput) {
  LomraProject project;
  project.addJob("alpha", sampleJob("Alpha"));
  project.dir.write("CONVERT/测量.frt", LomraProject::testdataFile("points.frt"));
  project.dir.write("CONVERT/\xB2\xE2\xC1\xBF.frt", LomraProject::testdataFile("export.frt"));
  std::filesystem::remove(project.dir.file("CONVERT/points.frt"));
  std::filesystem::remove(project.dir.file("CONVERT/export.frt"));
  // What each format file makes of the job alone.
  project.dir.write("REF/points.frt", LomraProject::testdataFile("points.frt"));
  project.dir.write("REF/export.frt", LomraProject::testdataFile("export.frt"));
  std::set<std::string> expected;
  for (const std::string format : {"points", "export"}) {
    LomraTestConsole alone;
    ASSERT_EQ(lomra::LomraMain({"/j", "Alpha", "/f", "T:\\REF\\" + format + ".frt", "/o",
                                "T:\\REF\\" + format + ".txt", "/p", "T:\\JDQ", "/s", "1", "/r", "1"},
                               alone.console),
              0)
        << alone.text();
    expected.insert(project.read("REF/" + format + ".txt"));
  }
  ASSERT_EQ(expected.size(), 2u);

  LomraTestConsole t;
  ASSERT_EQ(lomra::LomraMain({"/p", "T:", "/d", "Tgm", "/s", "1", "/r", "1"}, t.console), 0) << t.text();
  const std::string first = "Alpha_测量_ALL_ID_SUAll.txt";
  const std::string second = "Alpha_测量_ALL_ID_SUAll(2).txt";
  EXPECT_EQ(filesIn(project.dir.file("DATA")),
            (std::set<std::string>{"JobList.txt", "Lomra_overview.log", first, second}));
  EXPECT_EQ((std::set<std::string>{project.read("DATA/" + first), project.read("DATA/" + second)}), expected);
  EXPECT_NE(t.text().find(" Formatfile: 测量\n"), std::string::npos) << t.text();
}

// Each part of an output's name is read in its own encoding: a job's name as the job database
// holds it, GBK (also where its bytes could be read as UTF-8: 水准, 路, 楼), a format file's
// as a name of the disk, UTF-8 (with a character GBK lacks) or in GBK bytes. The console names
// the job as the output does.
TEST(LomraBatch, OutputNamesReadAsTheirCharacters) {
  const auto gbk = [](const char* utf8) { return platform::text::utf8ToGbk(utf8); };
  struct Row {
    std::string job;     // the name's bytes as the job database stores them
    std::string format;  // the format file's name without ".frt"
    std::string output;
    std::string shownJob;
  } rows[] = {
      {"A", "a\xF0\x9F\x93\x8D", "A_a\xF0\x9F\x93\x8D_ALL_ID_SUAll.txt", "A"},
      // The bytes of 测量 in UTF-8 are, as the job database reads them, the GBK text 娴嬮噺.
      {"测量", "points", "娴嬮噺_points_ALL_ID_SUAll.txt", "娴嬮噺"},
      {"\xB2\xE2\xC1\xBF", "points", "测量_points_ALL_ID_SUAll.txt", "测量"},
      {gbk("测量"), "\xB2\xE2\xC1\xBF", "测量_测量_ALL_ID_SUAll.txt", "测量"},
      {gbk("水准"), "points", "水准_points_ALL_ID_SUAll.txt", "水准"},
      {gbk("路"), "points", "路_points_ALL_ID_SUAll.txt", "路"},
      {gbk("楼"), "测量", "楼_测量_ALL_ID_SUAll.txt", "楼"},
  };
  for (const Row& row : rows) {
    LomraProject project;
    project.addJob("job", sampleJob(row.job));
    std::filesystem::remove(project.dir.file("CONVERT/points.frt"));
    std::filesystem::remove(project.dir.file("CONVERT/export.frt"));
    project.dir.write("CONVERT/" + row.format + ".frt", LomraProject::testdataFile("points.frt"));
    LomraTestConsole t;
    EXPECT_EQ(lomra::LomraMain({"/p", "T:", "/d", "Tgm", "/s", "1", "/r", "1"}, t.console), 0) << t.text();
    EXPECT_EQ(project.read("DATA/" + row.output),
              "P2,116.410,39.910\r\nP1,116.400,39.900\r\nP1,116.400,39.900\r\nS1,116.390,39.890\r\n")
        << row.output;
    EXPECT_EQ(filesIn(project.dir.file("DATA")),
              (std::set<std::string>{"JobList.txt", "Lomra_overview.log", row.output}))
        << row.output;
    EXPECT_NE(t.text().find("\nConvert Job: " + row.shownJob + "\n"), std::string::npos) << t.text();
  }
}

// An overview log that is a hard link of the format file is never written through: the format
// file keeps its bytes, the console names both, and the batch ends with 3.
TEST(LomraBatch, AnOverviewLogThatIsTheFormatFileIsRefused) {
  LomraProject project;
  project.addJob("a", sampleJob("Alpha"));
  const std::string format = project.read("CONVERT/points.frt");
  ASSERT_EQ(::link(project.dir.file("CONVERT/points.frt").c_str(), project.dir.file("DATA/Lomra_overview.log").c_str()),
            0);
  LomraTestConsole t;
  EXPECT_EQ(lomra::LomraMain({"/p", "T:", "/d", "Tgm", "/f", "points.frt", "/s", "1", "/r", "1"}, t.console), 3);
  EXPECT_EQ(project.read("CONVERT/points.frt"), format);
  EXPECT_NE(t.text().find("Overview log T:\\DATA\\Lomra_overview.log cannot be created\n"
                          "cannot write T:\\DATA\\Lomra_overview.log: it is T:\\CONVERT\\points.frt, a file this run "
                          "reads\n"),
            std::string::npos)
      << t.text();
  EXPECT_TRUE(std::filesystem::exists(project.dir.file("DATA/Alpha_points_ALL_ID_SUAll.txt")));
}

// On a full disk every output of the batch fails by its own name, in drive form: a name
// whose output could not be written stays its job's, so the other job whose name meets it
// fails by the next form, as it would had the first been written ("(2)"); no job is said to
// write a file ("writes ... in this run"), and no staged file is named.
TEST(LomraBatch, OnAFullDiskEachOutputIsNamedAndNoneIsSaidToBeWritten) {
  LomraProject project;
  project.addJob("a", sampleJob("A"));
  project.addJob("ab", sampleJob("A_B"));
  project.dir.write("CONVERT/B_C.frt", LomraProject::testdataFile("points.frt"));
  project.dir.write("CONVERT/C.frt", LomraProject::testdataFile("export.frt"));
  // Room for the job list alone: no output can be made beside it.
  testsupport::SmallTmpfs tmpfs(project.dir.file("DATA"), "size=64k,nr_inodes=2");
  if (!tmpfs.mounted()) GTEST_SKIP() << "no tmpfs of our own: " << tmpfs.why();
  LomraTestConsole t;
  EXPECT_EQ(lomra::LomraMain({"/p", "T:", "/d", "Tgm", "/s", "1", "/r", "1"}, t.console), 3);
  const std::string console = t.text();
  ASSERT_NE(console.find("Writing Joblist: T:\\DATA\\JobList.txt\n0:  Conversion OK\n"), std::string::npos) << console;
  EXPECT_EQ(console.find("in this run"), std::string::npos) << console;
  EXPECT_EQ(console.find(project.dir.path()), std::string::npos) << console;
  EXPECT_NE(console.find("\nConvert Job: A_B\n Formatfile: C\n"), std::string::npos) << console;
  for (const char* name : {"A_B_C_ALL_ID_SUAll.txt", "A_B_C_ALL_ID_SUAll(2).txt"}) {
    const std::string failure = std::string("cannot write T:\\DATA\\") + name + ": No space left on device\n";
    const std::size_t at = console.find(failure);
    EXPECT_NE(at, std::string::npos) << "each of the two conversions names the file it could not write\n" << console;
    EXPECT_EQ(console.find(failure, at + 1), std::string::npos) << console;
  }
}

// A job list line whose database cannot be read after the list was written is a database not
// accessed, said with its cause; one that holds another job is a job not found.
TEST(LomraBatch, AJobWhoseDatabaseCannotBeReadIsLoggedWithItsCause) {
  struct Row {
    const char* name;
    void (*spoil)(LomraProject&);
    int code;
    const char* cause;
  };
  const Row rows[] = {
      {"folder gone", [](LomraProject& p) { std::filesystem::remove_all(p.dir.file("JDQ")); },
       lomra::kDatabaseNotAccessed, "the job database folder cannot be read"},
      {"database gone", [](LomraProject& p) { std::filesystem::remove(p.dir.file("JDQ/a.jdq")); },
       lomra::kDatabaseNotAccessed, "the job database folder holds no database a"},
      {"database not ours", [](LomraProject& p) { p.dir.write("JDQ/a.jdq", "no database"); },
       lomra::kDatabaseNotAccessed, "the database a cannot be read as a job database"},
      {"another job",
       [](LomraProject& p) {
         std::filesystem::remove(p.dir.file("JDQ/a.jdq"));
         p.addJob("a", sampleJob("Other"));
       },
       lomra::kJobNotFound, "the database a holds another job"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LomraProject project;
    project.addJob("a", sampleJob("Alpha"));
    LomraTestConsole t;
    {
      lomra::LomraBatch batch("T:\\DATA", "T:", t.console);
      ASSERT_EQ(batch.WriteJobList(""), 0);
      row.spoil(project);
      batch.LomraConvertAll("T:\\CONVERT\\points.frt", 1, 1, 0);
      EXPECT_EQ(batch.Finish(), 0);
    }
    const std::string failed = lomra::LomraReturnCodeText(row.code) + "\r\n";
    EXPECT_NE(project.read("DATA/Lomra_overview.log").find(failed), std::string::npos);
    EXPECT_NE(t.text().find(std::string(row.cause) + "\n"), std::string::npos) << t.text();
    EXPECT_FALSE(std::filesystem::exists(project.dir.file("DATA/Alpha_points_ALL_ID_SUAll.txt")));
  }
}

}  // namespace

namespace {
// The console names the job list by one spelling, the one its refusal uses: an output folder
// in GBK bytes beside its UTF-8 twin is marked in the line that announces the list as in the
// line that says why it cannot be written.
TEST(LomraBatch, TheJobListIsAnnouncedByTheSpellingItsRefusalUses) {
  LomraProject project;
  project.addJob("a", sampleJob("Alpha"));
  const std::string gbk = platform::text::utf8ToGbk("测量");
  project.dir.write("测量/.keep", "");
  project.dir.write(gbk + "/.keep", "");
  ASSERT_EQ(::mkfifo(project.dir.file(gbk + "/JobList.txt").c_str(), 0600), 0);
  LomraTestConsole t;
  EXPECT_EQ(lomra::LomraMain({"/p", "T:", "/d", "Tgm", "/o", "T:\\" + gbk}, t.console), lomra::kFileGenerationFailed);
  const std::string shown = "T:\\测量 (GBK)\\JobList.txt";
  EXPECT_EQ(t.text().rfind("Writing Joblist: " + shown + "\n", 0), 0u) << t.text();
  EXPECT_NE(t.text().find("cannot write " + shown + ": "), std::string::npos) << t.text();
  EXPECT_FALSE(std::filesystem::exists(project.dir.file("测量/JobList.txt")));
}

}  // namespace

namespace {

// Where the job list's folder is missing (a file stands in its place, or the text could name
// either of two folders), the line that announces the list names it by its drive path, as every
// line that names a file does: the folders as they are on the disk, a GBK folder beside its
// UTF-8 twin marked, the parts below the last one found as they read.
TEST(LomraBatch, AJobListWhoseFolderIsMissingIsAnnouncedByItsDrivePath) {
  const std::string gbk = platform::text::utf8ToGbk("测量");
  struct Row {
    std::string output;  // the /o option
    std::string shown;   // the list as the announcing line names it
    std::string reason = "";  // why the folder is not found, where the text could name two
  } rows[] = {
      {"T:\\" + gbk + "\\f", "T:\\测量 (GBK)\\f\\JobList.txt"},
      {"T:/DATA/f", "T:\\DATA\\f\\JobList.txt"},
      {"T:\\data\\f", "T:\\DATA\\f\\JobList.txt"},
      {"T:\\DATA\\..\\DATA\\f", "T:\\DATA\\f\\JobList.txt"},
      {"T:\\TWINS", "T:\\TWINS\\JobList.txt",  // either of two folders: as typed, below the drive
       "T:\\Twins or T:\\twins: it could name either of two files (a name holding a backslash, or names differing "
       "only in case)\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.output);
    LomraProject project;
    project.addJob("a", sampleJob("Alpha"));
    project.dir.write("测量/f", "a file of the UTF-8 folder");
    project.dir.write(gbk + "/f", "a file of the GBK folder");
    project.dir.write("DATA/f", "a file where the folder would be");
    project.dir.write("Twins/.keep", "");
    project.dir.write("twins/.keep", "");
    LomraTestConsole t;
    EXPECT_EQ(lomra::LomraMain({"/p", "T:", "/d", "Tgm", "/o", row.output}, t.console), lomra::kJobListLocationMissing);
    EXPECT_EQ(t.text(), "Writing Joblist: " + row.shown + "\n" + row.reason +
                            "Error 9:  Location for joblist file does not exist\n"
                            "Writing Joblist failed, cannot continue!\n");
    EXPECT_EQ(project.read("DATA/f"), "a file where the folder would be");
    EXPECT_EQ(project.read(gbk + "/f"), "a file of the GBK folder");
  }
}

}  // namespace

namespace {

// A folder text that could name either of two folders (names differing only in case) is
// refused naming both, before the code's line, in every mode that checks one.
TEST(LomraProgramFolders, AFolderTextNamingTwoFoldersIsRefusedNamingBoth) {
  const std::string kEither =
      ": it could name either of two files (a name holding a backslash, or "
      "names differing only in case)";
  const std::string outs = "T:\\Out or T:\\out" + kEither;
  const std::string jdqs = "T:\\Jdq or T:\\jdq" + kEither;
  struct Row {
    const char* what;
    bool twinJobFolders;  // Jdq and jdq in place of JDQ
    std::vector<std::string> arguments;
    int exitCode;
    std::string console;
  } rows[] = {
      {"batch output folder",
       false,
       {"/p", "T:", "/d", "Tgm", "/o", "T:\\OUT"},
       9,
       "Writing Joblist: T:\\OUT\\JobList.txt\n" + outs +
           "\nError 9:  Location for joblist file does not exist\nWriting "
           "Joblist failed, cannot continue!\n"},
      {"batch job database folder",
       true,
       {"/p", "T:", "/d", "Tgm"},
       7,
       "Writing Joblist: T:\\DATA\\JobList.txt\n" + jdqs +
           "\nError 7:  Job path does not exist\nWriting Joblist failed, "
           "cannot continue!\n"},
      {"job list folder",
       false,
       {"/p", "T:\\JDQ", "/l", "T:\\OUT\\jl.txt"},
       9,
       outs + "\nError 9:  Location for joblist file does not exist"},
      {"job list database location",
       true,
       {"/p", "T:\\JDQ", "/l", "T:\\DATA\\jl.txt"},
       7,
       jdqs + "\nError 7:  Job path does not exist"},
      {"conversion output folder",
       false,
       {"/j", "Alpha", "/f", "T:\\CONVERT\\points.frt", "/o", "T:\\OUT\\x.txt", "/p", "T:\\JDQ"},
       8,
       outs + "\nError 8:  Location for output file does not exist"},
      {"conversion database location",
       true,
       {"/j", "Alpha", "/f", "T:\\CONVERT\\points.frt", "/o", "T:\\DATA\\x.txt", "/p", "T:\\JDQ"},
       7,
       jdqs + "\nError 7:  Job path does not exist"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    LomraProject project;
    project.dir.write("Out/.keep", "");
    project.dir.write("out/.keep", "");
    if (row.twinJobFolders) {
      std::filesystem::remove_all(project.dir.file("JDQ"));
      project.dir.write("Jdq/.keep", "");
      project.dir.write("jdq/.keep", "");
      gx::fixtures::WriteJob(project.dir.file("Jdq"), "a", sampleJob("Alpha"));
      gx::fixtures::WriteJob(project.dir.file("jdq"), "a", sampleJob("Alpha"));
    } else {
      project.addJob("a", sampleJob("Alpha"));
    }
    LomraTestConsole t;
    EXPECT_EQ(lomra::LomraMain(row.arguments, t.console), row.exitCode);
    EXPECT_EQ(t.text(), row.console);
    EXPECT_EQ(filesIn(project.dir.file("Out")), std::set<std::string>{".keep"});
    EXPECT_EQ(filesIn(project.dir.file("out")), std::set<std::string>{".keep"});
    EXPECT_EQ(filesIn(project.dir.file("DATA")), std::set<std::string>{});
  }
}

}  // namespace

namespace {

// Twin format files (测量 in UTF-8 and in GBK bytes) are told apart wherever the console names
// them, the one in GBK bytes marked as every list of the suite marks it; a job's name (GBK) and
// its database's read as they are.
TEST(LomraBatchNames, TwinFormatFilesAreToldApartOnTheConsole) {
  LomraProject project;
  const std::string lou = platform::text::utf8ToGbk("楼");
  project.addJob("楼", sampleJob(lou));  // a database file named in UTF-8
  std::filesystem::remove(project.dir.file("CONVERT/points.frt"));
  std::filesystem::remove(project.dir.file("CONVERT/export.frt"));
  project.dir.write("CONVERT/测量.frt", LomraProject::testdataFile("points.frt"));
  project.dir.write("CONVERT/" + platform::text::utf8ToGbk("测量") + ".frt", LomraProject::testdataFile("export.frt"));
  LomraTestConsole t;
  ASSERT_EQ(lomra::LomraMain({"/p", "T:", "/d", "Tgm", "/s", "1", "/r", "1"}, t.console), 0) << t.text();
  const std::string console = t.text();
  for (const char* format : {"测量", "测量 (GBK)"}) {
    const std::string shown = std::string("\nConvert Job: 楼\n Formatfile: ") + format + "\n";
    EXPECT_NE(console.find(shown), std::string::npos) << console;
    EXPECT_EQ(console.find(shown), console.rfind(shown)) << console;
  }
  EXPECT_NE(console.find("\"楼 (楼), 测量 (GBK), ALL, ID, SUAll\" is written to T:\\DATA\\楼_测量_ALL_ID_SUAll(2).txt: "
                         "\"楼 (楼), 测量, ALL, ID, SUAll\" writes T:\\DATA\\楼_测量_ALL_ID_SUAll.txt in this run\n"),
            std::string::npos)
      << console;
}

// The overview log is written in one encoding, UTF-8, as its files are named: a job named in
// GBK (水准, whose bytes could also be read as UTF-8) is logged by its characters.
TEST(LomraBatchNames, TheOverviewLogNamesAJobByItsCharacters) {
  LomraProject project;
  gx::fixtures::JobSpec job = sampleJob(platform::text::utf8ToGbk("水准"));
  gx::fixtures::CoordSysSpec cs;
  cs.geoidName = "G";
  cs.geoidFile = "missing.gdm";
  job.coordSystems = {cs};
  project.addJob("g", job);
  LomraTestConsole t;
  ASSERT_EQ(lomra::LomraMain({"/p", "T:", "/d", "Tgm", "/f", "points.frt", "/s", "1", "/r", "1"}, t.console), 0);
  const std::string rule(95, '-');
  EXPECT_EQ(project.read("DATA/Lomra_overview.log"),
            rule +
                "\r\nJobname:     水准\r\nFormatfile:  T:\\CONVERT\\points.frt\r\n"
                "Outfilename: T:\\DATA\\水准_points_ALL_ID_SUAll.txt\r\nJDQFolder:   T:\\JDQ\r\n"
                "Geoidfile:   T:\\DATA\\GPS\\GEOID\\missing.gdm\r\nRGCSFile:    \r\nSortCrit:    ID\r\n"
                "PointFilter: ALL\r\nSetupMeas:   SUAll\r\nError 11: Geoid file not found\r\n" +
                rule + "\r\n");
}

// A geoid file the job's coordinate system names in GBK (路.gdm, whose bytes could also be
// read as UTF-8) is the file of those characters in the project's geoid folder: the job is
// converted with it.
TEST(LomraBatchNames, AGeoidFileNamedInGbkIsFoundByItsCharacters) {
  LomraProject project;
  gx::fixtures::JobSpec job = sampleJob("Geo");
  gx::fixtures::CoordSysSpec cs;
  cs.geoidName = "China geoid";
  cs.geoidFile = platform::text::utf8ToGbk("路") + ".gdm";
  cs.geoidSystemKind = 2;
  cs.geoidDatumKind = 1;
  job.coordSystems = {cs};
  project.addJob("g", job);
  project.dir.write("DATA/GPS/GEOID/路.gdm", "@GEOID\r\nCoordType=1\r\nEllipsoid=Krassowsky\r\n\r\n");
  LomraTestConsole t;
  ASSERT_EQ(lomra::LomraMain({"/p", "T:", "/d", "Tgm", "/f", "points.frt", "/s", "1", "/r", "1"}, t.console), 0)
      << t.text();
  EXPECT_EQ(project.read("DATA/Lomra_overview.log"), "No Error occured!") << t.text();
  EXPECT_TRUE(std::filesystem::exists(project.dir.file("DATA/Geo_points_ALL_ID_SUAll.txt")));
}

}  // namespace
