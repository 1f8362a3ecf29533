// Lomra as a user starts it from a console: the batch mode over a project (every job with
// every format file), and the conversion of one job, replacing or appending. The program runs
// as a process with C: as the test folder; each output's whole content is the one conversion
// of its job and format made alone beforehand.

#include "tests/outputs-of-one-run/Row.h"

#include "format/export/Lomra.h"
#include "format/export/tests/LomraProject.h"
#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace outputsofonerun {
namespace {

namespace stdfs = std::filesystem;

constexpr const char* kLog = "Lomra_overview.log";
constexpr const char* kRule =
    "-----------------------------------------------------------------------------------------------";

struct Run {
  int exitCode = -1;
  std::string output;
};

// The program with HOME (drive C:) at home; standard input an empty pipe, so it never waits
// for a key.
Run runLomra(const std::string& home, const std::vector<std::string>& arguments) {
  int out[2];
  int in[2];
  if (::pipe(out) != 0) return {};
  if (::pipe(in) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return {};
  }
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
  Run run;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A job whose points, station and features carry its tag, so no two jobs export alike.
gx::fixtures::JobSpec taggedJob(const std::string& name, const std::string& tag) {
  gx::fixtures::JobSpec job = sampleJob(name);
  for (auto& point : job.points) point.id = tag + point.id;
  for (auto& setup : job.setups) {
    setup.station = tag + setup.station;
    for (auto& measurement : setup.measurements) measurement.target = tag + measurement.target;
  }
  return job;
}

// A geoid model the job's coordinate system names, with its file.
gx::fixtures::CoordSysSpec geoidSystem(const std::string& file) {
  gx::fixtures::CoordSysSpec cs;
  cs.name = "China";
  cs.geoidName = "China geoid";
  cs.geoidFile = file;
  cs.geoidSystemKind = 2;
  cs.geoidDatumKind = 1;
  return cs;
}
constexpr const char* kGeoidHeader = "@GEOID\r\nCoordType=1\r\nEllipsoid=Krassowsky\r\n\r\n";

// The project folder of a batch: its format files and jobs. C: is the test folder.
struct Project {
  std::string folder;  // native
  std::string drive;   // "C:\..."
};

void writeFormat(const Project& project, const std::string& name, const std::string& testdataName) {
  const std::string path = project.folder + "/CONVERT/" + name;
  stdfs::create_directories(stdfs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << LomraProject::testdataFile(testdataName);
}

Project makeProject(const std::string& folder, const std::string& relative) {
  Project project{folder + "/" + relative, "C:\\" + relative};
  for (char& c : project.drive)
    if (c == '/') c = '\\';
  stdfs::create_directories(project.folder + "/JDQ");
  stdfs::create_directories(project.folder + "/DATA/GPS/GEOID");
  return project;
}

// The export of job with format (a format file of the project), made alone: what the output
// of that pair must hold. ref names the file it is kept in below folder/ref.
// jobs: the folder of the job's database below folder, where its job is the first of its name.
std::string referenceExport(const std::string& folder, const Project& project, const std::string& job,
                            const std::string& format, const std::string& geoid, int n,
                            const std::string& jobs = {}) {
  const platform::fs::ScopedDrive c('C', folder);
  stdfs::create_directories(folder + "/ref");
  lomra::Lomra converter;
  const std::string output = "C:\\ref\\" + std::to_string(n) + ".txt";
  const std::string jobFolder = jobs.empty() ? project.drive + "\\JDQ" : "C:\\" + jobs;
  if (converter.ConvertJob(job, project.drive + "\\CONVERT\\" + format, output, jobFolder, geoid, "", 1, 1, 0, 0) != 0)
    return {};
  return bytesOf(folder + "/ref/" + std::to_string(n) + ".txt");
}

Owed exportOf(const std::string& owner, const std::string& expected) {
  return {owner, [expected](const std::string& path) { return !expected.empty() && bytesOf(path) == expected; }};
}

// The overview log whole: "No Error occured!" alone, or entries, each between its rules.
Owed overviewLog() {
  return {"the overview log", [](const std::string& path) {
            if (stdfs::path(path).filename() != kLog) return false;
            const std::string log = bytesOf(path);
            if (log == "No Error occured!") return true;
            const std::string rule = std::string(kRule) + "\r\n";
            return log.rfind(rule, 0) == 0 && log.size() > 2 * rule.size() &&
                   log.compare(log.size() - rule.size(), rule.size(), rule) == 0;
          }};
}

std::string outputName(const std::string& job, const std::string& format) {
  return job + "_" + format + "_ALL_ID_SUAll.txt";
}

// ---- the batch mode

Row batchRow() {
  Row row;
  row.name = "LomraBatch";
  row.namesDrivePaths = true;
  // No name the batch writes can be given as a path it reads: its targets are named by it,
  // and what it reads lies in the project's folders; a target that is an input is met with a
  // geoid file of a job named as an output in the output folder, and through links.
  // A handle's conditions are left out: the batch writes its files itself (no moment between
  // an open and a close is a caller's), and names them from jobs and formats (a backslash in
  // either becomes "_"), never from a native path it is given.
  for (const Condition condition : everyCondition())
    if (condition != Condition::LockedWhileWritten && condition != Condition::BackslashInTheName)
      row.conditions.push_back(condition);
  row.prepare = [](const std::string& folder, Condition condition) {
    Scene scene;
    const Project project = makeProject(folder, "out/proj");
    std::string outputs = project.drive + "\\DATA";
    scene.outputFolder = project.folder + "/DATA";
    std::vector<std::pair<std::string, std::string>> jobs;  // name, database
    std::vector<std::pair<std::string, std::string>> formats;  // name, testdata file
    std::string geoid;
    switch (condition) {
      case Condition::CollidingInputs:
        // "X:1" and "X_1" both "X_1"; job "A" with "B_C" and job "A_B" with "C" both "A_B_C";
        // a job "A" in each of two databases, with points of its own; an old output whose name
        // differs from one of this run's in case alone ("a_B_C_..."), which keeps its bytes.
        jobs = {{"X:1", "x1"}, {"X_1", "x2"}, {"A", "a"}, {"A", "a2"}, {"A_B", "ab"}};
        scene.everyOutputOwed = true;
        formats = {{"B_C.frt", "points.frt"}, {"C.frt", "export.frt"}};
        stdfs::create_directories(scene.outputFolder);
        std::ofstream(scene.outputFolder + "/" + outputName("a", "B_C"), std::ios::binary) << "an old output\r\n";
        break;
      case Condition::TargetIsAnInput:
        // The job's geoid file stands in the output folder under the name of the job's output.
        jobs = {{"Geo", "g"}};
        formats = {{"points.frt", "points.frt"}};
        outputs = project.drive + "\\DATA\\GPS\\GEOID";
        scene.outputFolder = project.folder + "/DATA/GPS/GEOID";
        geoid = outputName("Geo", "points");
        break;
      case Condition::FewDescriptors:
        jobs = {{"Alpha", "a"}};
        for (int i = 0; i < 300; ++i) formats.emplace_back("f" + std::to_string(i) + ".frt", "points.frt");
        break;
      default:
        jobs = {{"Alpha", "a"}, {"Beta", "b"}};
        formats = {{"points.frt", "points.frt"}};
        break;
    }
    int tag = 0;
    for (const auto& [job, database] : jobs) {
      gx::fixtures::JobSpec spec = taggedJob(job, "J" + std::to_string(++tag) + "-");
      if (!geoid.empty()) spec.coordSystems = {geoidSystem(geoid)};
      gx::fixtures::WriteJob(project.folder + "/JDQ", database, spec);
      // The database alone, for the export of its own job.
      stdfs::create_directories(folder + "/alone/" + database);
      gx::fixtures::WriteJob(folder + "/alone/" + database, database, spec);
      scene.inputs.push_back(project.folder + "/JDQ/" + database + ".jdq");
    }
    if (!geoid.empty()) {
      const std::string file = project.folder + "/DATA/GPS/GEOID/" + geoid;
      std::ofstream(file, std::ios::binary) << kGeoidHeader;
      scene.inputs.push_back(file);
      scene.refusalNames = {geoid};
    }
    for (const auto& [name, testdata] : formats) {
      writeFormat(project, name, testdata);
      scene.inputs.push_back(project.folder + "/CONVERT/" + name);
    }
    int n = 0;
    std::string shared;  // the one reference of the many copies of one format
    for (const auto& [job, database] : jobs) {
      for (const auto& [format, testdata] : formats) {
        const std::string formatName = format.substr(0, format.size() - 4);
        const std::string geoidPath = geoid.empty() ? "" : project.drive + "\\DATA\\GPS\\GEOID\\" + geoid;
        std::string expected;
        if (condition != Condition::FewDescriptors || shared.empty())
          expected = referenceExport(folder, project, job, format, geoidPath, ++n, "alone\\" + database);
        if (condition == Condition::FewDescriptors) {
          if (shared.empty()) shared = expected;
          expected = shared;
        }
        scene.outputs.push_back(exportOf(job + ", " + formatName, expected));
      }
    }
    scene.outputs.push_back(overviewLog());
    scene.byproducts = {"JobList.txt"};
    const std::string first = scene.outputFolder + "/" + outputName("Alpha", "points");
    switch (condition) {
      case Condition::TargetIsAHardLinkOfAnInput:
        // The overview log a hard link of the format file, which the batch reads.
        scene.blockedTarget = scene.outputFolder + "/" + kLog;
        scene.blockedInput = project.folder + "/CONVERT/points.frt";
        scene.refusalNames = {kLog, "points.frt"};
        break;
      case Condition::TargetIsALinkToAnInput:
        scene.blockedTarget = first;
        scene.blockedInput = project.folder + "/CONVERT/points.frt";
        scene.refusalNames = {outputName("Alpha", "points"), "points.frt"};
        break;
      case Condition::TargetIsAnotherOpenedFile:
        // Beta's database, which the search for Alpha opened, under Alpha's output name.
        ::link((project.folder + "/JDQ/b.jdq").c_str(), first.c_str());
        scene.refusalNames = {outputName("Alpha", "points"), "b.jdq"};
        break;
      case Condition::HeldTarget:
      case Condition::FifoAtTarget:
        scene.blockedTarget = first;
        scene.refusalNames = {outputName("Alpha", "points")};
        break;
      case Condition::FullFileSystem: scene.refusalNames = {"JobList.txt"}; break;
      default: break;
    }
    scene.command = {"/p", "C:\\out\\proj", "/d", "Tgm", "/o", outputs, "/s", "1", "/r", "1"};
    return scene;
  };
  row.run = [](const std::string& folder, const Scene& scene) {
    const Run run = runLomra(folder, scene.command);
    return Answer{run.exitCode == 0, run.output, {}};
  };
  return row;
}

// ---- the job list of the batch mode

Row jobListRow() {
  Row row;
  row.name = "LomraBatchJobList";
  row.namesDrivePaths = true;
  // The job list is the batch's first output, named by the batch in the output folder, and
  // the work list of every conversion after it: what stands at its name is met here. The
  // other conditions are the batch's own (LomraBatch); colliding names and more outputs
  // than descriptors have no meaning for one list.
  row.conditions = {Condition::TargetIsAHardLinkOfAnInput, Condition::TargetIsALinkToAnInput,
                    Condition::HeldTarget, Condition::FifoAtTarget};
  row.prepare = [](const std::string& folder, Condition condition) {
    Scene scene;
    const Project project = makeProject(folder, "out/proj");
    scene.outputFolder = project.folder + "/DATA";
    gx::fixtures::JobSpec job = taggedJob("Geo", "G-");
    const std::string geoidName = "china.gdm";
    job.coordSystems = {geoidSystem(geoidName)};
    gx::fixtures::WriteJob(project.folder + "/JDQ", "g", job);
    writeFormat(project, "points.frt", "points.frt");
    const std::string geoid = project.folder + "/DATA/GPS/GEOID/" + geoidName;
    std::ofstream(geoid, std::ios::binary) << kGeoidHeader;
    const std::string format = project.folder + "/CONVERT/points.frt";
    scene.inputs = {project.folder + "/JDQ/g.jdq", format, geoid};
    const std::string expected =
        referenceExport(folder, project, "Geo", "points.frt", project.drive + "\\DATA\\GPS\\GEOID\\" + geoidName, 1);
    scene.outputs = {exportOf("Geo, points", expected), overviewLog()};
    scene.blockedTarget = scene.outputFolder + "/JobList.txt";
    scene.refusalNames = {"cannot write " + project.drive + "\\DATA\\JobList.txt"};
    switch (condition) {
      case Condition::TargetIsAHardLinkOfAnInput:
        // The job list a hard link of the job's geoid file.
        scene.blockedInput = geoid;
        scene.refusalNames.push_back(geoidName);
        break;
      case Condition::TargetIsALinkToAnInput:
        // The job list a link to the format file.
        scene.blockedInput = format;
        scene.refusalNames.push_back("points.frt");
        break;
      default: break;
    }
    scene.command = {"/p", "C:\\out\\proj", "/d", "Tgm", "/f", "points.frt", "/s", "1", "/r", "1"};
    return scene;
  };
  row.run = [](const std::string& folder, const Scene& scene) {
    const Run run = runLomra(folder, scene.command);
    return Answer{run.exitCode == 0, run.output, {}};
  };
  return row;
}

// ---- the conversion of one job

Row conversionRow(bool append) {
  Row row;
  row.name = append ? "LomraConversionAppend" : "LomraConversion";
  row.namesDrivePaths = true;
  // One job, one output: nothing collides in the run, and no more outputs than descriptors.
  row.conditions = {Condition::TargetIsAnInput,   Condition::TargetIsAHardLinkOfAnInput,
                    Condition::TargetIsALinkToAnInput, Condition::TargetIsAnotherOpenedFile,
                    Condition::HeldTarget,        Condition::FullFileSystem,
                    Condition::FifoAtTarget};
  row.prepare = [append](const std::string& folder, Condition condition) {
    Scene scene;
    const Project project = makeProject(folder, "out/proj");
    scene.outputFolder = folder + "/out";
    gx::fixtures::JobSpec alpha = taggedJob("Alpha", "A-");
    alpha.coordSystems = {geoidSystem("china.gdm")};
    gx::fixtures::WriteJob(project.folder + "/JDQ", "a", alpha);
    gx::fixtures::WriteJob(project.folder + "/JDQ", "b", taggedJob("Beta", "B-"));
    writeFormat(project, "points.frt", "points.frt");
    const std::string geoid = folder + "/out/china.gdm";
    std::ofstream(geoid, std::ios::binary) << kGeoidHeader;
    const std::string other = project.folder + "/JDQ/b.jdq";
    scene.inputs = {project.folder + "/JDQ/a.jdq", other, project.folder + "/CONVERT/points.frt", geoid};
    const std::string expected = referenceExport(folder, project, "Alpha", "points.frt", "C:\\out\\china.gdm", 1);
    std::string target = "C:\\out\\Alpha.txt";
    const std::string old = "an old output\r\n";
    const std::string native = folder + "/out/Alpha.txt";
    switch (condition) {
      case Condition::TargetIsAnInput:
        target = "C:\\out\\china.gdm";
        scene.refusalNames = {"china.gdm"};
        break;
      case Condition::TargetIsAnotherOpenedFile:
        target = "C:\\out\\proj\\JDQ\\b.jdq";
        scene.refusalNames = {"b.jdq"};
        break;
      case Condition::TargetIsAHardLinkOfAnInput:
        scene.blockedTarget = native;
        scene.blockedInput = geoid;
        scene.refusalNames = {"Alpha.txt", "china.gdm"};
        break;
      case Condition::TargetIsALinkToAnInput:
        scene.blockedTarget = native;
        scene.blockedInput = other;
        scene.refusalNames = {"Alpha.txt"};
        break;
      case Condition::HeldTarget:
      case Condition::FifoAtTarget:
        scene.blockedTarget = native;
        scene.refusalNames = {"Alpha.txt"};
        break;
      case Condition::FullFileSystem: scene.refusalNames = {"Alpha.txt"}; break;
      default: break;
    }
    // An append adds to an old output.
    if (append && (condition == Condition::HeldTarget || condition == Condition::FullFileSystem))
      std::ofstream(native, std::ios::binary) << old;
    scene.outputs = {exportOf("Alpha", append ? old + expected : expected)};
    scene.command = {"/j", "Alpha", "/f", "C:\\out\\proj\\CONVERT\\points.frt", "/o", target,
                     "/p", "C:\\out\\proj\\JDQ", "/g", "C:\\out\\china.gdm", "/s", "1", "/r", "1"};
    if (append) scene.command.insert(scene.command.end(), {"/a", "1"});
    return scene;
  };
  row.run = [](const std::string& folder, const Scene& scene) {
    const Run run = runLomra(folder, scene.command);
    return Answer{run.exitCode == 0, run.output, {}};
  };
  return row;
}

// ---- two databases with one job name, the batch run twice

// What happens to the first database's job "A" in the second run: its conversion fails (its
// coordinate system names a geoid file that is missing), or a link outside stands at its
// output's name in both runs.
enum class FirstJob { FailsInTheSecondRun, MeetsALink };

struct RunTwiceCase {
  const char* why;
  FirstJob first;
};

class LomraRunTwice : public ::testing::TestWithParam<RunTwiceCase> {};

// Each database's job keeps the name it took in the first run: the job of the second
// database takes "(2)" whatever became of the first one's output, and no file comes to hold
// another database's points.
TEST_P(LomraRunTwice, EachDatabasesJobKeepsItsNameAndItsData) {
  const RunTwiceCase& c = GetParam();
  testsupport::TempDir dir;
  const std::string folder = dir.path();
  const Project project = makeProject(folder, "out/proj");
  writeFormat(project, "points.frt", "points.frt");
  std::map<std::string, std::string> expected;  // by database
  for (const std::string database : {"db1", "db2"}) {
    const gx::fixtures::JobSpec spec = taggedJob("A", database + "-");
    gx::fixtures::WriteJob(project.folder + "/JDQ", database, spec);
    stdfs::create_directories(folder + "/alone/" + database);
    gx::fixtures::WriteJob(folder + "/alone/" + database, database, spec);
    expected[database] =
        referenceExport(folder, project, "A", "points.frt", "", static_cast<int>(expected.size()) + 1, "alone\\" + database);
    ASSERT_FALSE(expected[database].empty());
  }
  ASSERT_NE(expected["db1"], expected["db2"]);
  const std::string data = project.folder + "/DATA";
  const std::string named = data + "/" + outputName("A", "points");
  const std::string second = data + "/A_points_ALL_ID_SUAll(2).txt";
  const std::string outside = dir.write("outside.txt", "a user's file\r\n");
  stdfs::create_directories(data);
  // A link written as a user writes one, relative to its folder.
  if (c.first == FirstJob::MeetsALink) ASSERT_EQ(::symlink("../../../outside.txt", named.c_str()), 0);
  const std::vector<std::string> command = {"/p", "C:\\out\\proj", "/d", "Tgm", "/f", "points.frt",
                                            "/s", "1", "/r", "1", "/t", "0"};
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    if (run == 2 && c.first == FirstJob::FailsInTheSecondRun) {
      gx::fixtures::JobSpec failing = taggedJob("A", "db1-");
      failing.coordSystems = {geoidSystem("missing.gdm")};
      stdfs::remove(project.folder + "/JDQ/db1.jdq");
      gx::fixtures::WriteJob(project.folder + "/JDQ", "db1", failing);
    }
    const struct Run answer = runLomra(folder, command);
    EXPECT_EQ(bytesOf(second), expected["db2"]) << answer.output;
    if (c.first == FirstJob::MeetsALink) {
      EXPECT_NE(answer.exitCode, 0) << answer.output;
      EXPECT_TRUE(stdfs::is_symlink(named));
      EXPECT_EQ(bytesOf(outside), "a user's file\r\n");
      EXPECT_NE(answer.output.find("\"A (db1), points"), std::string::npos) << answer.output;
      EXPECT_NE(answer.output.find("it is a link to C:\\outside.txt"), std::string::npos) << answer.output;
    } else {
      EXPECT_EQ(bytesOf(named), expected["db1"]) << answer.output;
    }
    const std::string log = bytesOf(data + "/" + kLog);
    if (run == 2 && c.first == FirstJob::FailsInTheSecondRun) {
      EXPECT_NE(log.find("Outfilename: C:\\out\\proj\\DATA\\" + outputName("A", "points")), std::string::npos) << log;
      EXPECT_NE(log.find("Geoid file not found"), std::string::npos) << log;
    }
  }
  EXPECT_FALSE(stdfs::exists(data + "/A_points_ALL_ID_SUAll(3).txt"));
}

INSTANTIATE_TEST_SUITE_P(FirstDatabase, LomraRunTwice,
                         ::testing::Values(RunTwiceCase{"FailsInTheSecondRun", FirstJob::FailsInTheSecondRun},
                                           RunTwiceCase{"MeetsALink", FirstJob::MeetsALink}),
                         [](const auto& info) { return std::string(info.param.why); });

}  // namespace

std::vector<Row> lomraRows() { return {batchRow(), jobListRow(), conversionRow(false), conversionRow(true)}; }

}  // namespace outputsofonerun
