// Lomra's arguments on the zoo's drive T: — the output file (/o), the format file (/f) and the
// job (/j, in a job database folder of the zoo's names), each given as the name's own bytes
// (测量 as the terminal's UTF-8 and as GBK bytes B2 E2 C1 BF, as a program of code page 936
// passes it): the conversion writes or reads the entry of those bytes, never its twin.

#include "tests/same-file/SameFileRow.h"

#include "format/export/LomraConsole.h"
#include "format/export/LomraMain.h"
#include "format/export/LomraPaths.h"
#include "format/export/tests/LomraProject.h"
#include "maker/gx/fixtures/JobFixture.h"
#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace samefile {
namespace {

// The names an argument carries to one file: the twins, a GBK name whose last byte is 0x5C,
// a file in a folder named in GBK bytes, names GBK cannot hold, names no GBK text leads back to
// (测 in UTF-8, whose reading names its twin; 测📍, whose '?' form names the decoy 测?), each
// handed to the export by its disk path; and a '\' in a name beside a folder holding the rest,
// which the argument could name either of, refused naming both.
const std::vector<std::string> kArgumentNames = {kUtf8Twin, kGbkTwin,   kEndsIn5C,     kInGbkFolder, kPin,
                                                 kFire,     kBackslash, kLoneUtf8Twin, kLoneGbkTwin, kLonePin};
// A job is named, not a path: the job databases of one folder.
const std::vector<std::string> kJobNames = {kUtf8Twin, kGbkTwin, kEndsIn5C};

// A zoo name as the drive path an argument gives ("T:\数据\f.frt").
std::string driveArgument(const Zoo& zoo, const std::string& name) {
  std::string relative = zoo.relative(name);
  for (char& c : relative)
    if (c == '/') c = '\\';
  return "T:\\" + relative;
}

// A job whose points carry the zoo index of the database that holds it.
gx::fixtures::JobSpec zooJob(const std::string& name, std::size_t index) {
  gx::fixtures::JobSpec job = sampleJob(name);
  for (auto& point : job.points) point.id = "Z" + std::to_string(index) + "-" + point.id;
  job.setups.clear();
  return job;
}

// A format file of its own for each zoo index: the precisions of its two numbers.
std::string zooFormat(std::size_t index) {
  std::string format = LomraProject::testdataFile("points.frt");
  const std::string number = "%.3f,%.3f";
  const std::size_t at = format.find(number);
  if (at == std::string::npos) return format;
  return format.replace(at, number.size(),
                        "%." + std::to_string(index % 10) + "f,%." + std::to_string(index / 10 + 3) + "f");
}

std::string zooDatabase(std::size_t index) {
  testsupport::TempDir dir;
  gx::fixtures::WriteJob(dir.path(), "job", zooJob(everyName()[index], index));
  return dir.read("job.jdq");
}

// The project on drive U:: a job database folder with the job "Alpha", a format file, the
// output folder.
struct Project {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive{'U', dir.path()};
  Project() {
    std::filesystem::create_directories(dir.file("JDQ"));
    gx::fixtures::WriteJob(dir.file("JDQ"), "alpha", zooJob("Alpha", 99));
    dir.write("points.frt", LomraProject::testdataFile("points.frt"));
    std::filesystem::create_directories(dir.file("out"));
  }
};

// A conversion as Lomra's main() runs it, each argument's bytes as the program's text: the job
// from the databases of folder jobs through format into output (drive paths). Its exit code in
// code; what it said where it failed.
Outcome convert(const std::string& job, const std::string& format, const std::string& output, const std::string& jobs,
                int& code, const std::vector<std::string>& options = {}) {
  std::ostringstream said;
  const lomra::LomraConsole console{said, {}};
  std::vector<std::string> arguments;
  for (const std::string& word : {std::string("/j"), job, std::string("/f"), format, std::string("/o"), output,
                                  std::string("/p"), jobs}) {
    const auto text = lomra::LomraArgumentText(word);
    if (!text) return {Act::Refused, {}, {}, "an argument of no text"};
    arguments.push_back(*text);
  }
  arguments.insert(arguments.end(), options.begin(), options.end());
  code = lomra::LomraMain(arguments, console);
  Outcome outcome;
  if (code != 0) outcome.refusal = said.str();
  return outcome;
}

std::size_t indexOf(const std::string& name) {
  const std::vector<std::string> names = everyName();
  return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

// The zoo files whose format, copied alone, makes output of the project's job (with options).
std::string formatsMaking(const Zoo& zoo, Project& project, const std::string& output,
                          const std::vector<std::string>& options = {}) {
  std::string seen;
  for (const std::string& candidate : everyName()) {
    const std::string copy = "ref" + std::to_string(indexOf(candidate));
    project.dir.write(copy + ".frt", zooFormat(indexOf(candidate)));
    int made = -1;
    convert("Alpha", "U:\\" + copy + ".frt", "U:\\out\\" + copy + ".txt", "U:\\JDQ", made, options);
    if (made == 0 && project.dir.read("out/" + copy + ".txt") == output) seen += zoo.bytesOf(candidate);
  }
  return seen;
}

// A row of one argument: its surface, the zoo's extension and contents, the names tried.
Row argumentRow(std::string surface, std::string extension, std::function<std::string(std::size_t)> content,
                std::vector<std::string> names) {
  Row row;
  row.surface = std::move(surface);
  row.extension = std::move(extension);
  row.content = std::move(content);
  row.names = std::move(names);
  return row;
}

Row outputRow() {
  Row row = argumentRow("Lomra /o", ".txt", {}, kArgumentNames);
  row.act = Act::Wrote;
  row.refuses = [](const std::string& name) { return name == kBackslash; };
  row.run = [](const Zoo& zoo, const std::string& name) {
    Project project;
    int code = -1;
    Outcome outcome = convert("Alpha", "U:\\points.frt", driveArgument(zoo, name), "U:\\JDQ", code);
    if (code == 0) outcome.act = Act::Wrote;
    return outcome;
  };
  return row;
}

Row formatRow() {
  Row row = argumentRow("Lomra /f", ".frt", zooFormat, kArgumentNames);
  row.refuses = [](const std::string& name) { return name == kBackslash; };
  row.run = [](const Zoo& zoo, const std::string& name) {
    Project project;
    int code = -1;
    Outcome outcome = convert("Alpha", driveArgument(zoo, name), "U:\\out\\picked.txt", "U:\\JDQ", code);
    if (code != 0) return outcome;
    return Outcome{Act::Read, formatsMaking(zoo, project, project.dir.read("out/picked.txt")), {}, {}};
  };
  return row;
}

// The batch (/p with /d) on a project whose format folder is the zoo, the format column named
// by /f as the name's own bytes: the one output it makes is the picked format's conversion.
Row batchFormatRow() {
  Row row = argumentRow("Lomra batch /f", ".frt", zooFormat, kArgumentNames);
  row.refuses = [](const std::string& name) { return name == kBackslash; };
  row.run = [](const Zoo& zoo, const std::string& name) {
    Project project;
    std::filesystem::create_symlink(zoo.folder(), project.dir.file("CONVERT"));
    std::filesystem::create_directories(project.dir.file("DATA"));
    std::string format = zoo.relative(name);
    std::replace(format.begin(), format.end(), '/', '\\');
    std::ostringstream said;
    const std::vector<std::string> options = {"/s", "1", "/r", "1"};
    std::vector<std::string> arguments = {"/p", "U:", "/d", "Tgm", "/f", format};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const int code = lomra::LomraMain(arguments, {said, {}});
    std::vector<std::string> outputs;
    for (const auto& entry : std::filesystem::directory_iterator(project.dir.file("DATA")))
      if (entry.path().extension() == ".txt" && entry.path().filename() != "JobList.txt")
        outputs.push_back(project.dir.read("DATA/" + entry.path().filename().string()));
    if (code != 0 || outputs.size() != 1) return Outcome{Act::Refused, {}, {}, said.str()};
    return Outcome{Act::Read, formatsMaking(zoo, project, outputs.front(), options), {}, {}};
  };
  return row;
}

Row jobRow() {
  Row row = argumentRow("Lomra /j", ".jdq", zooDatabase, kJobNames);
  row.run = [](const Zoo& zoo, const std::string& name) {
    Project project;
    int code = -1;
    Outcome outcome = convert(name, "U:\\points.frt", "U:\\out\\job.txt", "T:\\", code);
    if (code != 0) return outcome;
    // The job's points carry the index of the database they came from.
    const std::string output = project.dir.read("out/job.txt");
    outcome.act = Act::Read;
    for (const std::string& candidate : everyName())
      if (output.find("Z" + std::to_string(indexOf(candidate)) + "-") != std::string::npos)
        outcome.seen += zoo.bytesOf(candidate);
    return outcome;
  };
  return row;
}

}  // namespace

std::vector<Row> lomraRows() { return {outputRow(), formatRow(), batchFormatRow(), jobRow()}; }

}  // namespace samefile
