// ostrel-cli as scripts use it: registering the built server, checked with terrak-reg, and
// conversions driven by name through IDispatch, checked with RTKLIB.

#include "Tools/Ostrel/tests/ServerTestFiles.h"
#include "platform/process/Launch.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

namespace {

using platform::registry::Hive;

// Put before each key that the tests read; the keys in the tables below are relative to it.
const std::string kClasses = "SOFTWARE\\Classes\\";
const std::string kQrd2RnxClsid = "{7DEABAF8-EABE-43B6-8E5F-E3302A7EC89B}";
const std::string kQrd42RnxClsid = "{1CD9EFA4-90A3-4114-90A5-36A20C3B2287}";
const std::string kCompactClsid = "{A5CD89DC-3271-4CD9-B46C-8FE16A5A656C}";
const std::string kAppId = "{D461E7F7-5525-4A14-B525-1ADC7A5E09B1}";
const std::string kLibId = "{388005A4-AE71-4122-883F-F89FCD5325A2}";

// Runs the built tool and hands back its exit code and output. The failure cases below look in
// output for messages the tool writes to standard error, so it has to hold both streams.
platform::process::LaunchResult cli(const std::vector<std::string>& args) {
  return platform::process::run(OSTREL_CLI_PROGRAM, args, true);
}

// A value read back with terrak-reg; nothing when it is not there.
std::optional<std::string> regGet(const std::string& key, const std::string& name) {
  const auto run = platform::process::run(TERRAK_REG_PROGRAM, {"get", "HKLM", kClasses + key, name}, true);
  EXPECT_TRUE(run.ok) << run.error;
  // Any non-zero exit code counts as a missing value; a program that could not be started is
  // caught by the expectation above.
  if (run.exitCode != 0) return std::nullopt;
  std::string value = run.output;
  // Takes off the one newline that ends the printed value, so an empty value comes back as "" and
  // stays distinct from nullopt.
  if (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

// Returns void because the ASSERT_ macros leave a function with a plain return.
void registerServer() {
  const auto run = cli({"register", OSTREL_LIBRARY});
  ASSERT_TRUE(run.ok) << run.error;
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("-> 0x00000000 S_OK"), std::string::npos) << run.output;
}

// One registry value to check after registration; nullopt in value means that it must not exist,
// and an empty name reads the key's default value.
struct Entry {
  std::string key;
  std::string name;
  std::optional<std::string> value;
};

// Runs one table twice: after register each entry must have its value, after unregister each must
// be gone. The ProgID lookup is tried in both states as well.
TEST(OstrelCli, RegisteringWritesTheServersKeysAndUnregisteringRemovesThem) {
  testsupport::ScopedRegistry registry;
  registerServer();
  const std::string library = OSTREL_LIBRARY;
  // Keeps the closing slash: rfind gives its index and the + 1 makes it part of the length, so
  // "/a/b/libx.so" becomes "/a/b/". HELPDIR is compared with this form.
  const std::string folder = library.substr(0, library.rfind('/') + 1);
  // The three classes are covered unevenly: Qrd2Rnx in full, the other two by samples. The nullopt
  // row states that Rnx2CompactRnx has no ThreadingModel, unlike its two neighbours, which are
  // "Apartment".
  const Entry registered[] = {
      {"AppID\\" + kAppId, "", "Ostrel"},
      {"AppID\\Ostrel.DLL", "AppID", kAppId},
      {"crv.Ostrel.Qrd2Rnx.1", "", "Qrd2Rnx Class"},
      {"crv.Ostrel.Qrd2Rnx.1\\CLSID", "", kQrd2RnxClsid},
      {"crv.Ostrel.Qrd2Rnx", "", "Qrd2Rnx Class"},
      {"crv.Ostrel.Qrd2Rnx\\CLSID", "", kQrd2RnxClsid},
      {"crv.Ostrel.Qrd2Rnx\\CurVer", "", "crv.Ostrel.Qrd2Rnx.1"},
      {"CLSID\\" + kQrd2RnxClsid, "", "Qrd2Rnx Class"},
      {"CLSID\\" + kQrd2RnxClsid, "AppID", kAppId},
      {"CLSID\\" + kQrd2RnxClsid + "\\ProgID", "", "crv.Ostrel.Qrd2Rnx.1"},
      {"CLSID\\" + kQrd2RnxClsid + "\\VersionIndependentProgID", "", "crv.Ostrel.Qrd2Rnx"},
      {"CLSID\\" + kQrd2RnxClsid + "\\InprocServer32", "", library},
      {"CLSID\\" + kQrd2RnxClsid + "\\InprocServer32", "ThreadingModel", "Apartment"},
      {"CLSID\\" + kQrd2RnxClsid + "\\TypeLib", "", kLibId},
      {"crv.Ostrel.Qrd42Rnx.1\\CLSID", "", kQrd42RnxClsid},
      {"crv.Ostrel.Qrd42Rnx\\CurVer", "", "crv.Ostrel.Qrd42Rnx.1"},
      {"CLSID\\" + kQrd42RnxClsid, "", "Qrd42Rnx Class"},
      {"CLSID\\" + kQrd42RnxClsid + "\\InprocServer32", "ThreadingModel", "Apartment"},
      {"crv.Ostrel.Rnx2CompactRnx.1", "", "Rnx2CompactRnx Class"},
      {"crv.Ostrel.Rnx2CompactRnx\\CurVer", "", "crv.Ostrel.Rnx2CompactRnx.1"},
      {"CLSID\\" + kCompactClsid + "\\InprocServer32", "", library},
      {"CLSID\\" + kCompactClsid + "\\InprocServer32", "ThreadingModel", std::nullopt},
      {"TypeLib\\" + kLibId + "\\1.0", "", "Corvex Qrd2Rinex Converter"},
      {"TypeLib\\" + kLibId + "\\1.0\\0\\win32", "", library},
      {"TypeLib\\" + kLibId + "\\1.0\\HELPDIR", "", folder},
      {"Interface\\{1AF7B92F-2755-4308-8822-697F49B20C95}", "", "IQrd2Rnx"},
      {"Interface\\{73E50F86-4E04-4401-83AD-93D32DEE21CB}\\TypeLib", "", kLibId},
  };
  for (const Entry& e : registered) EXPECT_EQ(regGet(e.key, e.name), e.value) << e.key << " " << e.name;
  // Programmable is a bare marker key, so its existence is checked and not a value.
  for (const std::string& clsid : {kQrd2RnxClsid, kQrd42RnxClsid, kCompactClsid})
    EXPECT_TRUE(platform::registry::keyExists(Hive::LocalMachine, kClasses + "CLSID\\" + clsid + "\\Programmable"));

  const auto resolved = cli({"resolve", "crv.Ostrel.Qrd2Rnx"});
  EXPECT_EQ(resolved.exitCode, 0);
  // The ProgID without a version goes in and the versioned one comes out, followed by the CLSID in
  // braces.
  EXPECT_EQ(resolved.output, "crv.Ostrel.Qrd2Rnx.1 " + kQrd2RnxClsid + "\n");

  const auto run = cli({"unregister", OSTREL_LIBRARY});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const Entry& e : registered) EXPECT_EQ(regGet(e.key, e.name), std::nullopt) << e.key << " " << e.name;
  // The parent keys are shared with other components, so unregistering must take away just the
  // server's own subkeys.
  for (const char* kept : {"AppID", "CLSID"})
    EXPECT_TRUE(platform::registry::keyExists(Hive::LocalMachine, kClasses + kept)) << kept;
  EXPECT_EQ(cli({"resolve", "crv.Ostrel.Qrd2Rnx"}).exitCode, 1);
}

// The values of the script's get statements, in order, and its result lines by statement.
struct ScriptRun {
  // Starts at -1, a code the tool's own returns of 0, 1 and 2 never give, so an unset result can't
  // pass for a real one.
  int exitCode = -1;
  std::string output;
  std::vector<std::string> values;
};

// Writes the script to a file, runs it through the tool and picks the printed values out of the
// result lines. A get that fails prints no " = " and adds nothing to values, so tests that use
// indexes check the size first.
ScriptRun runScript(const testsupport::TempDir& dir, const std::string& script) {
  const std::string path = dir.write("script.txt", script);
  const auto run = cli({"run", path});
  ScriptRun out;
  EXPECT_TRUE(run.ok) << run.error;
  out.exitCode = run.exitCode;
  out.output = run.output;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find(" = ");
    // "get CreatedRinexFile -> 0x00000000 S_OK = /t/a" gives "/t/a": at is the index of " = ",
    // which is three characters long. An empty value still adds an empty string.
    if (line.rfind("get ", 0) == 0 && at != std::string::npos) out.values.push_back(line.substr(at + 3));
  }
  return out;
}

// Reports a failed start or a non-zero exit with the program's output, and also returns the
// result, so a test can stop through ASSERT_TRUE before it reads files that were not made.
bool runs(const std::string& program, const std::vector<std::string>& args) {
  const auto run = platform::process::run(program, args, true);
  EXPECT_TRUE(run.ok) << run.error;
  EXPECT_EQ(run.exitCode, 0) << program << ": " << run.output;
  return run.ok && run.exitCode == 0;
}

// One run of the conversion test: which class converts, which generation of raw file it is fed,
// and under what folder and file name.
struct ConversionCase {
  const char* name;
  const char* progId;
  qrdgen::Generation generation;
  const char* folder;
  const char* sourceName;
};

class ScriptedConversion : public ::testing::TestWithParam<ConversionCase> {};

// Goes the whole way from a generated raw file to a position: the script converts the file, the
// texts of the results are checked, and then RTKLIB has to read them and compute fixes near the
// station the data was generated for. Each stage uses files of the one before, hence the ASSERT_
// checks between them.
TEST_P(ScriptedConversion, GivesRinexFilesThatRtklibReadsAndFixesTheStationFrom) {
  const ConversionCase& c = GetParam();
  const std::string convbin = platform::process::findOnPath("convbin");
  const std::string rnx2rtkp = platform::process::findOnPath("rnx2rtkp");
  // A missing RTKLIB program fails the test instead of skipping it.
  ASSERT_FALSE(convbin.empty()) << "convbin (Debian package rtklib) is not installed";
  ASSERT_FALSE(rnx2rtkp.empty()) << "rnx2rtkp (Debian package rtklib) is not installed";
  testsupport::ScopedRegistry registry;
  registerServer();
  testsupport::TempDir dir;
  const std::string folder = dir.file(c.folder);
  std::filesystem::create_directories(folder);
  const std::string source = folder + "/" + c.sourceName;
  constexpr int kEpochs = 60;
  servertest::writeRawFile(source, c.generation, kEpochs);

  // Paths are quoted because a folder name may contain a blank, which would otherwise split it
  // into two arguments. The first argument of AddComment selects the target: the checks below
  // expect 1 in the observation file, 3 in the navigation file and 0 in both. The three get
  // statements come after Convert, since they ask for the files it has made.
  const ScriptRun run = runScript(dir, std::string("create ") + c.progId + "\n" +
                                           "call AddSourceFile \"" + source + "\"\n"
                                           "put TargetFileTypes 5\n"
                                           "put ObservationTypes 2047\n"
                                           "call AddComment 1 \"observation remark 观测\"\n"
                                           "call AddComment 3 \"navigation remark\"\n"
                                           "call AddComment 0 \"common remark\"\n"
                                           "put ProgramVersion \"OSTREL CLI 1\"\n"
                                           "call Convert \"" + folder + "/rinex\"\n"
                                           "get CreatedRinexFile 1\n"
                                           "get CreatedRinexFile 4\n"
                                           "get CreatedRinexFile 5\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("call Convert -> 0x00000000 S_OK\n"), std::string::npos) << run.output;
  // The values follow the order of the get statements; the size is asserted because the next lines
  // index up to 2.
  ASSERT_EQ(run.values.size(), 3u) << run.output;
  const std::string& obs = run.values[0];
  const std::string& nav = run.values[1];
  EXPECT_EQ(obs.rfind(folder + "/rinex/", 0), 0u) << obs;
  EXPECT_EQ(nav.rfind(folder + "/rinex/", 0), 0u) << nav;
  EXPECT_NE(obs, nav);
  // For 5 either of the two files is accepted, but no third path.
  EXPECT_TRUE(run.values[2] == obs || run.values[2] == nav) << run.values[2];

  const std::string obsText = servertest::readFile(obs);
  const std::string navText = servertest::readFile(nav);
  // The script is UTF-8, where these two characters take three bytes each; in the file they must
  // appear as the four bytes B9 DB B2 E2.
  EXPECT_NE(obsText.find("observation remark \xB9\xDB\xB2\xE2"), std::string::npos) << "the comment in GBK";
  EXPECT_NE(obsText.find("common remark"), std::string::npos);
  // The navigation remark must be missing here and present in the other file, which shows that
  // comments are kept apart by target.
  EXPECT_EQ(obsText.find("navigation remark"), std::string::npos);
  EXPECT_NE(navText.find("navigation remark"), std::string::npos);
  EXPECT_NE(navText.find("common remark"), std::string::npos);
  EXPECT_NE(obsText.find("OSTREL CLI 1"), std::string::npos);

  // RTKLIB reads both files whole.
  ASSERT_TRUE(runs(convbin, {"-r", "rinex", obs, "-d", dir.file("convbin-obs")}));
  std::size_t copiedEpochs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.file("convbin-obs"))) {
    const std::string copied = servertest::readFile(entry.path().string());
    // In RINEX 3 an epoch record starts with '>' in the first column, so each newline followed by
    // '>' is one epoch. The search resumes at at + 1 to get past the match just counted.
    for (std::size_t at = copied.find("\n>"); at != std::string::npos; at = copied.find("\n>", at + 1)) ++copiedEpochs;
  }
  // As many epochs as were generated must survive the copy; fewer would mean that convbin dropped
  // some it could not read.
  EXPECT_EQ(copiedEpochs, static_cast<std::size_t>(kEpochs));
  ASSERT_TRUE(runs(convbin, {"-r", "rinex", nav, "-d", dir.file("convbin-nav")}));

  // Single point positions without ionosphere and troposphere models: on the station.
  const std::string config = dir.write("spp.conf",
                                       "pos1-posmode =single\npos1-ionoopt =off\npos1-tropopt =off\nout-solformat =xyz\n");
  const std::string solution = dir.file("fixes.pos");
  // The observation and navigation files go in together, because a single point fix needs the
  // satellite orbits as well as the ranges.
  ASSERT_TRUE(runs(rnx2rtkp, {"-k", config, "-o", solution, obs, nav}));
  std::istringstream fixes(servertest::readFile(solution));
  int count = 0;
  for (std::string line; std::getline(fixes, line);) {
    // rnx2rtkp starts its header lines with '%'; every other non-empty line is one fix.
    if (line.empty() || line[0] == '%') continue;
    std::istringstream fields(line);
    std::string date, time;
    double x = 0, y = 0, z = 0;
    // With out-solformat xyz the date and time are followed by three earth-centred coordinates in
    // metres; the remaining columns are not read.
    fields >> date >> time >> x >> y >> z;
    const double dx = x - servertest::kStation[0], dy = y - servertest::kStation[1], dz = z - servertest::kStation[2];
    // Straight-line distance from the station, which must stay under one metre: offsets of 0.5,
    // 0.5 and 0.5 give about 0.87 and pass.
    EXPECT_LT(std::sqrt(dx * dx + dy * dy + dz * dz), 1.0) << line;
    ++count;
  }
  // Without this an empty solution file would pass, as the loop would have nothing to check.
  EXPECT_EQ(count, kEpochs);
}

// The second case puts a blank and Chinese characters in the folder name, so quoting and UTF-8
// paths are exercised along with the newer format.
const ConversionCase kConversions[] = {
    {"older", "crv.Ostrel.Qrd2Rnx", qrdgen::Generation::Older, "raw", "1.o00"},
    {"newer_in_a_Chinese_folder", "crv.Ostrel.Qrd42Rnx", qrdgen::Generation::Newer, "测站 数据", "1.m00"},
};
// The case name becomes the end of the test name, where GoogleTest allows just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(BothClasses, ScriptedConversion, ::testing::ValuesIn(kConversions),
                         [](const auto& info) { return std::string(info.param.name); });

// Each case starts the tool afresh, so no object carries over from one script to the next, while
// all of them share one registration of the server.
TEST(OstrelCli, FailuresAreReportedByStatementAndExitCode) {
  testsupport::ScopedRegistry registry;
  registerServer();
  testsupport::TempDir dir;
  // output needs to be just a part of what is printed, so a case can name the lines that matter.
  struct Case {
    std::string script;
    int exitCode;
    std::string output;  // expected in standard output and error
  };
  const Case cases[] = {
      {"create crv.Ostrel.Qrd2Rnx\ncall Convert \"" + dir.file("out") + "\"\nget CreatedRinexFile 1\n", 1,
       "call Convert -> 0x80004005 E_FAIL\nget CreatedRinexFile -> 0x00000000 S_OK = \n"},
      {"create crv.Ostrel.Qrd2Rnx\nget CreatedRinexFile 0\n", 1, "get CreatedRinexFile -> 0x80070057 E_INVALIDARG\n"},
      {"create crv.Ostrel.Qrd2Rnx\nput ObservationTypes 0\n", 0, "put ObservationTypes -> 0x00000001 S_FALSE\n"},
      {"create crv.Ostrel.Qrd2Rnx\ncall Missing 1\n", 1, "call Missing -> 0x80020006 DISP_E_UNKNOWNNAME\n"},
      {"create crv.Ostrel.Qrd2Rnx\nput Decimation x\n", 1, "put Decimation -> 0x80020005 DISP_E_TYPEMISMATCH\n"},
      {"create crv.Ostrel.Missing\n", 1, "create crv.Ostrel.Missing -> 0x800401F3 CO_E_CLASSSTRING\n"},
      {"create crv.Ostrel.Rnx2CompactRnx\nget CreatedCompactRinexFile\n", 0,
       "get CreatedCompactRinexFile -> 0x00000000 S_OK = \n"},
      {"call Convert x\n", 2, "line 1: no object"},
      {"\n# remark\njump Convert\n", 2, "line 3: unknown statement \"jump\""},
      {"create crv.Ostrel.Qrd2Rnx\ncall Convert \"x\n", 2, "line 2: a quote is not closed"},
  };
  for (const Case& c : cases) {
    const ScriptRun run = runScript(dir, c.script);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.script << run.output;
    EXPECT_NE(run.output.find(c.output), std::string::npos) << c.script << "\n" << run.output;
  }
  // Outside a script, a file that can't be opened or loaded gives 1 and an unknown verb gives 2.
  EXPECT_EQ(cli({"run", dir.file("missing.txt")}).exitCode, 1);
  EXPECT_EQ(cli({"register", dir.file("missing.so")}).exitCode, 1);
  EXPECT_EQ(cli({"frobnicate", "x"}).exitCode, 2);
}

}  // namespace
