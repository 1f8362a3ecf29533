// The program itself, started as a process: what it prints and its exit code. Drive C: is
// the home folder, so each run gets a temporary one.

#include "format/export/tests/LomraProject.h"
#include "platform/text/Codepage.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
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

// An output name the export cannot be handed (no GBK text leads back to it) is refused with
// its reason before anything is written: the folder keeps only what it held.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().native());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(LomraProgram, RefusesAnOutputNameTheExportCannotBeGiven) {
  struct Row {
    std::string name;  // in Proj/DATA, shown so
    bool existing;     // a file of that name is there before the run
  } rows[] = {
      {"a\xF0\x9F\x93\x8D.txt", true},  // a character GBK lacks
      {"a\xF0\x9F\x93\x8D.txt", false},
      {"a\\b.txt", true},  // a backslash in the name itself
  };
  for (const Row& row : rows) {
    testsupport::TempDir home;
    home.write("Proj/CONVERT/points.frt", LomraProject::testdataFile("points.frt"));
    home.write("Proj/JDQ/.keep", "");
    home.write("Proj/DATA/a/.keep", "");
    if (row.existing) home.write("Proj/DATA/" + row.name, "kept");
    gx::fixtures::WriteJob(home.path() + "/Proj/JDQ", "fw", sampleJob("Field work"));
    const LomraRun run = runLomra(home.path(), {"/j", "Field", "work", "/f", "C:\\Proj\\CONVERT\\points.frt", "/o",
                                                "C:\\Proj\\DATA\\" + row.name, "/p", "C:\\Proj\\JDQ"});
    EXPECT_EQ(run.exitCode, 1) << row.name;
    EXPECT_EQ(run.output, "cannot write C:\\Proj\\DATA\\" + row.name +
                              ": no GBK text names this file, so the export cannot be given it\nError 1:  Conversion failed")
        << row.name;
    std::vector<std::string> left{"a"};
    if (row.existing) {
      EXPECT_EQ(home.read("Proj/DATA/" + row.name), "kept") << row.name;
      left.push_back(row.name);
    }
    EXPECT_EQ(namesIn(home.file("Proj/DATA")), left) << row.name;
    EXPECT_EQ(namesIn(home.file("Proj/DATA/a")), (std::vector<std::string>{".keep"})) << row.name;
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
