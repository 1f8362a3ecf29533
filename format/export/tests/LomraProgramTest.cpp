// The program itself, started as a process: what it prints and its exit code. Drive C: is
// the home folder, so each run gets a temporary one.

#include "format/export/tests/LomraProject.h"
#include "platform/text/Codepage.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct LomraRun {
  int exitCode = -1;
  std::string output;
};

// Standard input is an empty pipe: no terminal, so the program must not wait for a key.
LomraRun runLomra(const std::string& home, const std::vector<std::string>& arguments) {
  int out[2];
  int in[2];
  if (::pipe(out) != 0 || ::pipe(in) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::close(in[1]);
    ::close(out[0]);
    ::setenv("HOME", home.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(LOMRA_PROGRAM)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(LOMRA_PROGRAM, argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(in[1]);
  ::close(out[1]);
  LomraRun run;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A folder's names, sorted.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().native());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(LomraProgram, CommandLinesGiveTheirOutputAndExitCode) {
  testsupport::TempDir home;
  home.write("Proj/JDQ/.keep", "");
  home.write("Proj/CONVERT/points.frt", LomraProject::testdataFile("points.frt"));
  home.write("Proj/DATA/.keep", "");
  // A folder a program of code page 936 named (数据 in GBK bytes), given in those bytes.
  const std::string gbkData = "\xCA\xFD\xBE\xDD";
  home.write("Proj/" + gbkData + "/.keep", "");
  gx::fixtures::JobSpec job = sampleJob("Field work");
  gx::fixtures::WriteJob(home.path() + "/Proj/JDQ", "fw", job);
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string output;
  } cases[] = {
      {{"j"}, 2, "Error 2:  Invalid or too much options"},
      {{"/s", "2"}, 2, "Error 2: invalid value for option /s "},
      {{"/p", "C:\\Proj\\JDQ", "/l", "C:\\Proj\\DATA\\JobList.txt", "/S", "1", "/t"}, 2,
       "Error 2: invalid value for option /t "},
      {{"/p", "C:\\Proj\\JDQ", "/l", "C:\\Proj\\DATA\\JobList.txt", "/j", "x"}, 2,
       "Error 2:  Invalid or too much options"},
      {{"/j", "Field", "work", "/f", "C:\\Proj\\CONVERT\\points.frt", "/o", "C:\\Proj\\DATA\\fw.txt", "/p",
        "C:\\Proj\\JDQ", "/S", "1"},
       0, "0:  Conversion OK"},
      {{"/j", "Field", "work", "/f", "C:\\Proj\\CONVERT\\points.frt", "/o", "C:\\Proj\\nowhere\\fw.txt", "/p",
        "C:\\Proj\\JDQ"},
       8, "Error 8:  Location for output file does not exist"},
      {{"/p", "C:\\Proj\\JDQ", "/l", "C:\\Proj\\DATA\\JobList.txt"}, 0, "0:  Conversion OK"},
      {{"/j", "Field", "work", "/f", "C:\\Proj\\CONVERT\\points.frt", "/o", "C:\\Proj\\" + gbkData + "\\fw.txt", "/p",
        "C:\\Proj\\JDQ", "/S", "1"},
       0, "0:  Conversion OK"},
      {{"/j", "Field", "work", "/f", "C:\\Proj\\CONVERT\\points.frt", "/o", "C:\\Proj\\\xFF\x80\\fw.txt", "/p",
        "C:\\Proj\\JDQ"},
       2, "Error 2:  Invalid or too much options"},
  };
  for (const Case& c : cases) {
    const LomraRun run = runLomra(home.path(), c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments[0];
    EXPECT_EQ(run.output, c.output) << c.arguments[0];
  }
  EXPECT_EQ(home.read("Proj/DATA/fw.txt"), "P2,116.410,39.910\r\nP1,116.400,39.900\r\nS1,116.390,39.890\r\n");
  EXPECT_EQ(home.read("Proj/" + gbkData + "/fw.txt"), home.read("Proj/DATA/fw.txt")) << "into the folder of those bytes";
  const LomraRun usage = runLomra(home.path(), {});
  EXPECT_EQ(usage.exitCode, 0);
  EXPECT_EQ(usage.output.rfind("----------------------------------\n Lomra - Corvex\n", 0), 0u);
  EXPECT_EQ(usage.output.substr(usage.output.size() - 28), "\n\nPress any key to continue!");
}

// Each argument refused for what it names ends with the code of that argument's check: an
// output that cannot be written as the export's failure (1; 3 as an append, which cannot open
// it), a job list that cannot be created 3, a missing folder of either 8 or 9, a format file
// 6, a job 10, a database location 7, a geoid file 11, an RGCS file 12, a batch's project
// folder 7; a text naming two files (names differing only in case) as one naming none, after
// saying so, whichever check refuses it. What the arguments name stays as it was.
TEST(LomraProgram, EachRefusedArgumentEndsWithTheCodeOfItsCheck) {
  testsupport::TempDir home;
  home.write("Proj/JDQ/.keep", "");
  home.write("Proj/CONVERT/points.frt", LomraProject::testdataFile("points.frt"));
  home.write("Proj/CONVERT/P.frt", LomraProject::testdataFile("points.frt"));
  home.write("Proj/CONVERT/p.frt", LomraProject::testdataFile("points.frt"));
  home.write("Proj/Twins/.keep", "");
  home.write("Proj/twins/.keep", "");
  home.write("Proj/DATA/A.txt", "upper");
  home.write("Proj/DATA/a.txt", "lower");
  home.write("Proj/GEO/G.gem", "upper");
  home.write("Proj/GEO/g.gem", "lower");
  ASSERT_EQ(::mkfifo(home.file("Proj/DATA/fifo.txt").c_str(), 0600), 0);
  gx::fixtures::WriteJob(home.path() + "/Proj/JDQ", "fw", sampleJob("Field work"));
  const auto conversion = [](const std::string& job, const std::string& format, const std::string& output,
                             const std::string& jobs) {
    return std::vector<std::string>{"/j", job, "/f", format, "/o", output, "/p", jobs};
  };
  const std::string format = "C:\\Proj\\CONVERT\\points.frt", output = "C:\\Proj\\DATA\\fw.txt";
  const std::string jobs = "C:\\Proj\\JDQ";
  const std::string kNamesTwo = ": it could name either of two files";
  struct Row {
    const char* what;
    std::vector<std::string> arguments;
    int exitCode;
    std::string lastLine;
    std::string reason = "";  // what the output says before its last line, where it names two files
  } rows[] = {
      {"/o a FIFO", conversion("Field work", format, "C:\\Proj\\DATA\\fifo.txt", jobs), 1,
       "Error 1:  Conversion failed"},
      {"/o naming two files", conversion("Field work", format, "C:\\Proj\\DATA\\A.TXT", jobs), 1,
       "Error 1:  Conversion failed"},
      {"/o a FIFO appended to", [&] {
         std::vector<std::string> a = conversion("Field work", format, "C:\\Proj\\DATA\\fifo.txt", jobs);
         a.insert(a.end(), {"/a", "1"});
         return a;
       }(),
       3, "Error 3:  File generation failed"},
      {"/o naming two files appended to", [&] {
         std::vector<std::string> a = conversion("Field work", format, "C:\\Proj\\DATA\\A.TXT", jobs);
         a.insert(a.end(), {"/a", "1"});
         return a;
       }(),
       3, "Error 3:  File generation failed"},
      {"/o in no folder", conversion("Field work", format, "C:\\Proj\\nowhere\\fw.txt", jobs), 8,
       "Error 8:  Location for output file does not exist"},
      {"/l a FIFO", {"/p", jobs, "/l", "C:\\Proj\\DATA\\fifo.txt"}, 3, "Error 3:  File generation failed"},
      {"/l naming two files", {"/p", jobs, "/l", "C:\\Proj\\DATA\\A.TXT"}, 3, "Error 3:  File generation failed"},
      {"/l in no folder", {"/p", jobs, "/l", "C:\\Proj\\nowhere\\JobList.txt"}, 9,
       "Error 9:  Location for joblist file does not exist"},
      {"/f naming two files", conversion("Field work", "C:\\Proj\\CONVERT\\P.FRT", output, jobs), 6,
       "Error 6:  Format file could not be found"},
      {"/f naming none", conversion("Field work", "C:\\Proj\\CONVERT\\none.frt", output, jobs), 6,
       "Error 6:  Format file could not be found"},
      {"/j naming no job", conversion("Nobody", format, output, jobs), 10, "Error 10: Job not found"},
      {"/p naming two folders", conversion("Field work", format, output, "C:\\Proj\\TWINS"), 7,
       "Error 7:  Job path does not exist"},
      {"/p naming none", conversion("Field work", format, output, "C:\\Proj\\none"), 7,
       "Error 7:  Job path does not exist"},
      {"/p naming two folders for a job list", {"/p", "C:\\Proj\\TWINS", "/l", "C:\\Proj\\DATA\\JobList.txt"}, 7,
       "Error 7:  Job path does not exist"},
      {"/g naming two files", [&] {
         std::vector<std::string> a = conversion("Field work", format, output, jobs);
         a.insert(a.end(), {"/g", "C:\\Proj\\GEO\\G.GEM"});
         return a;
       }(),
       11, "Error 11: Geoid file not found", kNamesTwo},
      {"/c naming two files", [&] {
         std::vector<std::string> a = conversion("Field work", format, output, jobs);
         a.insert(a.end(), {"/c", "C:\\Proj\\GEO\\G.GEM"});
         return a;
       }(),
       12, "Error 12: RGCS file not found", kNamesTwo},
      {"/f of a batch naming two files", {"/p", "C:\\Proj", "/d", "Tgm", "/f", "P.FRT"}, 6,
       "Error 6:  Format file could not be found", kNamesTwo},
      {"/p of a batch naming two folders", {"/p", "C:\\Proj\\TWINS", "/d", "Tgm"}, 7, "Projectpath does not exist!", kNamesTwo},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const LomraRun run = runLomra(home.path(), row.arguments);
    EXPECT_EQ(run.exitCode, row.exitCode);
    std::string output = run.output;
    while (!output.empty() && output.back() == '\n') output.pop_back();  // the batch ends its lines
    const std::size_t lastLine = output.rfind('\n');
    EXPECT_EQ(lastLine == std::string::npos ? output : output.substr(lastLine + 1), row.lastLine);
    if (!row.reason.empty()) EXPECT_NE(output.find(row.reason), std::string::npos) << output;
    struct stat fifo {};
    ASSERT_EQ(::lstat(home.file("Proj/DATA/fifo.txt").c_str(), &fifo), 0);
    EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
    EXPECT_EQ(home.read("Proj/DATA/A.txt"), "upper");
    EXPECT_EQ(home.read("Proj/DATA/a.txt"), "lower");
    EXPECT_EQ(namesIn(home.file("Proj/DATA")), (std::vector<std::string>{"A.txt", "a.txt", "fifo.txt"}));
  }
}

// Every file of a folder below folder (relative names, '/' between parts) with
// its bytes.
std::map<std::string, std::string> filesBelow(const testsupport::TempDir& dir, const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.file(folder)))
    if (entry.is_regular_file())
      files[entry.path().lexically_relative(dir.file(folder)).native()] =
          dir.read(folder + "/" + entry.path().lexically_relative(dir.file(folder)).native());
  return files;
}

// An output is written at the name it was given, whatever GBK text could say of
// it: in a UTF-8 folder beside its GBK twin (in one conversion and in the
// batch), with a character GBK lacks, with a backslash within the name. The
// file is read back whole; the twin folder, and every other file, keep what
// they held.
TEST(LomraProgram, AnOutputIsWrittenAtTheNameItWasGiven) {
  const std::string gbkFolder = platform::text::utf8ToGbk("测量");
  const std::string points = "P2,116.410,39.910\r\nP1,116.400,39.900\r\nS1,116.390,39.890\r\n";
  const std::string allPoints =
      "P2,116.410,39.910\r\nP1,116.400,39.900\r\nP1,"
      "116.400,39.900\r\nS1,116.390,39.890\r\n";
  const auto conversion = [](const std::string& output) {
    return std::vector<std::string>{"/j", "Field",         "work", "/f", "C:\\Proj\\CONVERT\\points.frt", "/o", output,
                                    "/p", "C:\\Proj\\JDQ", "/S",   "1"};
  };
  struct Row {
    const char* what;
    std::vector<std::string> arguments;
    std::string existing;                        // a file of the output's name there before the run
                                                 // (below Proj)
    std::map<std::string, std::string> written;  // below Proj/测量 (UTF-8) after the run
  } rows[] = {
      {"into a UTF-8 folder beside its GBK twin", conversion("C:\\Proj\\测量\\点.txt"), "", {{"点.txt", points}}},
      {"over a file in a UTF-8 folder beside its GBK twin",
       conversion("C:\\Proj\\测量\\点.txt"),
       "测量/点.txt",
       {{"点.txt", points}}},
      {"appended to a file in a UTF-8 folder beside its GBK twin",
       [&] {
         std::vector<std::string> a = conversion("C:\\Proj\\测量\\点.txt");
         a.insert(a.end(), {"/a", "1"});
         return a;
       }(),
       "测量/点.txt",
       {{"点.txt", "old\r\n" + points}}},
      {"a batch into a UTF-8 folder beside its GBK twin",
       {"/p", "C:\\Proj", "/d", "Tgm", "/o", "C:\\Proj\\测量", "/f", "points.frt", "/s", "1", "/r", "1"},
       "",
       {{"JobList.txt", "\"Field work\";\"14/12/2026\";\"Wang\";\"\";\"\";\"\";\"fw\";\r\n\"" +
                            platform::text::utf8ToGbk("点") +
                            " 1\";\"14/12/2026\";\"Wang\";\"\";\"\";\"\";\"pt\";\r\n"},
        {"Lomra_overview.log", "No Error occured!"},
        {"Field work_points_ALL_ID_SUAll.txt", allPoints},
        {"点 1_points_ALL_ID_SUAll.txt", allPoints}}},
      {"a character GBK lacks",
       conversion("C:\\Proj\\测量\\a\xF0\x9F\x93\x8D.txt"),
       "",
       {{"a\xF0\x9F\x93\x8D.txt", points}}},
      {"over a file named with a character GBK lacks",
       conversion("C:\\Proj\\测量\\a\xF0\x9F\x93\x8D.txt"),
       "测量/a\xF0\x9F\x93\x8D.txt",
       {{"a\xF0\x9F\x93\x8D.txt", points}}},
      {"over a file with a backslash within its name",
       conversion("C:\\Proj\\测量\\a\\b.txt"),
       "测量/a\\b.txt",
       {{"a\\b.txt", points}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    testsupport::TempDir home;
    home.write("Proj/CONVERT/points.frt", LomraProject::testdataFile("points.frt"));
    home.write("Proj/JDQ/.keep", "");
    home.write("Proj/测量/.keep", "");
    home.write("Proj/测量/a/.keep",
               "");  // a folder the name with a backslash could be read into
    // The twin folder holds a file of each name the output could be given.
    home.write("Proj/" + gbkFolder + "/.keep", "");
    home.write("Proj/" + gbkFolder + "/" + platform::text::utf8ToGbk("点") + ".txt", "twin");
    home.write("Proj/" + gbkFolder + "/JobList.txt", "twin list");
    if (!row.existing.empty()) home.write("Proj/" + row.existing, "old\r\n");
    gx::fixtures::WriteJob(home.path() + "/Proj/JDQ", "fw", sampleJob("Field work"));
    gx::fixtures::WriteJob(home.path() + "/Proj/JDQ", "pt", sampleJob(platform::text::utf8ToGbk("点") + " 1"));
    const std::map<std::string, std::string> twin = filesBelow(home, "Proj/" + gbkFolder);

    const LomraRun run = runLomra(home.path(), row.arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    if (row.arguments[2] != "/d") EXPECT_EQ(run.output, "0:  Conversion OK");
    std::map<std::string, std::string> expected = row.written;
    expected[".keep"] = "";
    expected["a/.keep"] = "";
    EXPECT_EQ(filesBelow(home, "Proj/测量"), expected);
    EXPECT_EQ(filesBelow(home, "Proj/" + gbkFolder), twin) << "the twin folder is as it was";
  }
}

// A message names an output in GBK bytes by its characters.
TEST(LomraProgram, AMessageNamesAnOutputInGbkBytesAsItReads) {
  testsupport::TempDir home;
  home.write("Proj/JDQ/.keep", "");
  home.write("Proj/CONVERT/points.frt", LomraProject::testdataFile("points.frt"));
  home.write("Proj/DATA/\xB2\xE2\xC1\xBF.d/.keep", "");  // a folder where the output would go
  gx::fixtures::WriteJob(home.path() + "/Proj/JDQ", "fw", sampleJob("Field work"));
  const LomraRun run = runLomra(home.path(), {"/j", "Field", "work", "/f", "C:\\Proj\\CONVERT\\points.frt", "/o",
                                              "C:\\Proj\\DATA\\\xB2\xE2\xC1\xBF.d", "/p", "C:\\Proj\\JDQ"});
  EXPECT_EQ(run.output.rfind("cannot write C:\\Proj\\DATA\\测量.d: ", 0), 0u) << run.output;
  EXPECT_EQ(run.output.find("\xB2\xE2"), std::string::npos) << run.output;
  EXPECT_NE(run.exitCode, 0);
}

}  // namespace
