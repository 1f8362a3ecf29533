/*
 * Checks the systemd unit files written when a service is created, and what is left on disk when
 * one is deleted. The tests work in a temporary units folder, with a shell script on the PATH
 * answering as systemctl. Written files are read back through parseUnit, execWords and
 * unspecified, which undo systemd's syntax, so values are compared as systemd would see them. The
 * delete tests lock files or put a folder in the way, then check that the service is either wholly
 * gone or wholly kept.
 */
#include "Components/Basics/ServiceControlMgr.h"
#include "Components/Basics/ServiceManager.h"

#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/process/Clock.h"
#include "platform/process/Launch.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <csignal>
#include <map>
#include <optional>
#include <sstream>

#include <sys/stat.h>

namespace {

// A unit file read as systemd reads it: sections, then key=value lines; ExecStart= split into
// words by its quoting rules (double quotes with \\ and \" inside, "\;" a lone semicolon) with
// "%%" turned back into '%' and, in the arguments, "$$" into '$' (unspecified below).
struct ParsedUnit {
  // Counting, rather than just noting, the names shows a section header that a value has slipped
  // in a second time.
  std::map<std::string, int> sections;             // name -> times seen
  // A multimap, since a key may stand on several lines, as Requires= does with two dependencies.
  std::multimap<std::string, std::string> values;  // "Section.Key" -> value
  bool wellFormed = true;
};

ParsedUnit parseUnit(const std::string& text) {
  ParsedUnit unit;
  std::istringstream lines(text);
  std::string line, section;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    if (!line.empty() && line.back() == '\\') unit.wellFormed = false;  // would join the next line
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      ++unit.sections[section];
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos || section.empty()) {
      unit.wellFormed = false;
      continue;
    }
    // The line is cut at its first '=', so later ones stay in the value: "Description=a=b" under
    // [Unit] becomes "Unit.Description" with "a=b".
    unit.values.emplace(section + "." + line.substr(0, equals), line.substr(equals + 1));
  }
  return unit;
}

// The value systemd reads from text: "%%" is '%' and, where variables are expanded, "$$" is
// '$'; a lone '%' (a specifier systemd replaces) or '$' (a variable) stays marked as
// "<unescaped %>", so a value written without its escapes never reads as the text.
std::string unspecified(const std::string& text, bool variables = false) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool special = text[i] == '%' || (variables && text[i] == '$');
    if (special && i + 1 < text.size() && text[i + 1] == text[i]) {
      // The increment here and the loop's own step pass over both characters of the pair, so
      // "100%%" gives "100%" and "%%%%" gives "%%".
      out += text[i++];
    } else if (special) {
      out += std::string("<unescaped ") + text[i] + ">";
    } else {
      out += text[i];
    }
  }
  return out;
}

// Cuts the line at blanks outside double quotes, then undoes the '%' and '$' escapes word by word.
// Quotes are recognised only at the start of a word; single quotes are ordinary characters here.
std::vector<std::string> execWords(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    std::string word;
    // Has to be tried before the plain word below, which would keep the backslash. A bare
    // semicolon would separate two commands for systemd.
    if (line.compare(i, 2, "\\;") == 0) {
      word = ";";
      i += 2;
    } else if (line[i] == '"') {
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        // Drops the backslash and takes the next character as it is, so an escaped quote does not
        // end the word.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        word += line[i];
      }
      // Steps over the closing quote. Where it is missing, i ends up past the end of the line and
      // the outer loop stops.
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ') word += line[i++];
    }
    // The first word is the program path, where "$$" stays as it is; from the second word on it is
    // read as '$'.
    words.push_back(unspecified(word, !words.empty()));
  }
  return words;
}

class SystemdUnitFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Prints "loaded" when asked for LoadState and stays silent with exit code 0 for anything
    // else, so other systemctl calls appear to succeed.
    dir_.write("bin/systemctl", "#!/bin/sh\ncase \"$*\" in *LoadState*) echo loaded ;; esac\n");
    ::chmod(dir_.file("bin/systemctl").c_str(), 0755);
    ::mkdir(dir_.file("units").c_str(), 0755);
    SetSystemdUnitFolder(dir_.file("units"));
  }
  void TearDown() override { SetSystemdUnitFolder("/etc/systemd/system"); }

  std::string unitText(const std::string& name) {
    // A file that does not exist reads as "", which lets the tests compare for "nothing written"
    // without a separate check.
    struct stat st {};
    return ::stat(dir_.file("units/" + name + ".service").c_str(), &st) == 0 ? dir_.read("units/" + name + ".service") : "";
  }

  testsupport::TempDir dir_;
  // Must follow dir_, whose path its initialiser uses. The system folders stay on the PATH for the
  // shell and its tools.
  testsupport::ScopedEnv path_{"PATH", dir_.file("bin") + ":/usr/bin:/bin"};
  platform::process::ManualClock clock_;
  platform::process::ScopedClock scoped_{clock_};
};

// Each case spoils one field and leaves the others valid, so the error belongs to that field. A
// line break in a display name, for instance, would end Description= and let the rest stand as a
// [Service] section with a command of its own. Bad accounts have their own error code.
TEST_F(SystemdUnitFiles, HostileValuesAreRefusedAndNothingIsWritten) {
  const struct {
    const char* service;
    std::string displayName;
    std::string binaryPath;
    std::string account;
    // Names each ended by a NUL. The case passes the length 25, 24 characters and the NUL, because
    // a string built from the bare literal would stop before it.
    std::string dependencies;
    std::uint32_t error;
  } cases[] = {
      {"Newline", "Strivo\n[Service]\nExecStartPre=/bin/evil", "/opt/strivo/server", "", "", ERROR_INVALID_PARAMETER},
      {"CarriageReturn", "Strivo\rExecStartPre=/bin/evil", "/opt/strivo/server", "", "", ERROR_INVALID_PARAMETER},
      {"Continuation", "Strivo \\", "/opt/strivo/server", "", "", ERROR_INVALID_PARAMETER},
      {"PathNewline", "Strivo", "/opt/strivo/server\nExecStartPre=/bin/evil", "", "", ERROR_INVALID_PARAMETER},
      {"PathTab", "Strivo", "\"/opt/strivo/ser\tver\"", "", "", ERROR_INVALID_PARAMETER},
      {"Relative", "Strivo", "server --now", "", "", ERROR_INVALID_PARAMETER},
      {"Prefixed", "Strivo", "-/opt/strivo/server", "", "", ERROR_INVALID_PARAMETER},
      {"NotGbk", "Strivo \x81", "/opt/strivo/server", "", "", ERROR_INVALID_PARAMETER},
      {"AccountNewline", "Strivo", "/opt/strivo/server", "surveyor\nExecStartPre=/bin/evil", "", ERROR_INVALID_SERVICE_ACCOUNT},
      {"AccountSpecifier", "Strivo", "/opt/strivo/server", "root%n", "", ERROR_INVALID_SERVICE_ACCOUNT},
      {"AccountBlank", "Strivo", "/opt/strivo/server", "survey or", "", ERROR_INVALID_SERVICE_ACCOUNT},
      {"AccountDomain", "Strivo", "/opt/strivo/server", "OFFICE\\surveyor", "", ERROR_INVALID_SERVICE_ACCOUNT},
      {"Dependency", "Strivo", "/opt/strivo/server", "", std::string("a\nExecStartPre=/bin/evil\0", 25), ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    ServiceDefinition service;
    service.name = c.service;
    service.displayName = c.displayName;
    service.binaryPath = c.binaryPath;
    service.account = c.account;
    service.dependencies = c.dependencies;
    EXPECT_EQ(ServiceManager().Create(service), c.error) << c.service;
    EXPECT_EQ(unitText(c.service), "") << c.service;
  }
}

TEST_F(SystemdUnitFiles, SpacesPercentAndDollarComeOutAsSingleEscapedValues) {
  // The program really exists and is executable under this awkward name, since systemd-analyze
  // checks the path it reads.
  const std::string program = dir_.write("opt/my tools 100% $HOME/server %n", "#!/bin/sh\nexit 0\n");
  ::chmod(program.c_str(), 0755);
  const struct {
    const char* service;
    std::string binaryPath;
    std::vector<std::string> words;
  } cases[] = {
      {"Quoted", "\"" + program + "\" -a \"b c\" ; ${HOME} 50%", {program, "-a", "b c", ";", "${HOME}", "50%"}},
      {"Whole", program, {program}},
      {"Backslashes", "\"" + program + "\" \"C:\\data\\\\\" 'single'", {program, "C:\\data\\", "'single'"}},
  };
  const std::string displayName = "Strivo 100% $HOME %n \xB2\xE2\xC1\xBF";  // GBK "测量"
  for (const auto& c : cases) {
    CServiceControlMgr manager(c.service);
    // The literal's own terminator follows the NUL after Beta, so the dependency list ends with
    // two NULs and holds two names, which become two Requires= lines.
    ASSERT_EQ(manager.Install(displayName.c_str(), 0x10, SERVICE_DEMAND_START, 1, c.binaryPath.c_str(), "Alpha\0Beta\0",
                              "surveyor", "secret"),
              0)
        << c.service;
    const std::string text = unitText(c.service);
    const ParsedUnit unit = parseUnit(text);
    EXPECT_TRUE(unit.wellFormed) << text;
    EXPECT_EQ(unit.sections, (std::map<std::string, int>{{"Install", 1}, {"Service", 1}, {"Unit", 1}})) << text;
    // The exact total also catches an extra line under a key the checks below do not look at.
    EXPECT_EQ(unit.values.size(), 9u) << text;
    ASSERT_EQ(unit.values.count("Service.ExecStart"), 1u) << text;
    EXPECT_EQ(execWords(unit.values.find("Service.ExecStart")->second), c.words) << text;
    // The name went in as GBK bytes and must stand in the file as UTF-8.
    EXPECT_EQ(unspecified(unit.values.find("Unit.Description")->second), "Strivo 100% $HOME %n 测量") << text;
    EXPECT_EQ(unit.values.find("Service.User")->second, "surveyor");
    EXPECT_EQ(unit.values.count("Unit.Requires"), 2u);

    // systemd's own reading, where it is installed: the program path must come out whole
    // (else "is not executable") and no line may be unknown or invalid.
    const std::string analyze = platform::process::findOnPath("systemd-analyze");
    if (analyze.empty()) continue;
    // Copies the unit without the part from After= up to the [Service] header. The newline in the
    // second search makes it match the header at a line start.
    const std::string alone = dir_.write(std::string("verify/") + c.service + ".service",
                                         text.substr(0, text.find("After=")) + text.substr(text.find("\n[Service]")));
    const platform::process::LaunchResult verify = platform::process::run(analyze, {"verify", "--man=no", alone}, true);
    ASSERT_TRUE(verify) << verify.error;
    EXPECT_EQ(verify.exitCode, 0) << verify.output;
    // The output is searched as well because systemd can warn about a line and still exit with 0.
    // "nvalid" matches the word with a capital or a small first letter.
    for (const char* complaint : {"not executable", "Unknown", "nvalid", "ignoring", "Missing"})
      EXPECT_EQ(verify.output.find(complaint), std::string::npos) << complaint << "\n" << verify.output;
  }
}

// Deleting a service removes its unit file and its drop-in folder only where the unit file
// may go: a unit file another program holds, or a folder at its name, keeps the service whole
// and says so.
TEST_F(SystemdUnitFiles, DeleteRemovesTheUnitAndItsDropInOrKeepsBoth) {
  enum class AtUnit { File, HeldFile, Folder, Nothing, FileAndHeldDropIn };
  const struct {
    const char* service;
    AtUnit atUnit;
    std::uint32_t error;
    bool kept;
  } cases[] = {
      {"Whole", AtUnit::File, 0, false},
      {"DropInOnly", AtUnit::Nothing, 0, false},
      {"HeldUnit", AtUnit::HeldFile, ERROR_ACCESS_DENIED, true},
      {"FolderAtUnit", AtUnit::Folder, ERROR_ACCESS_DENIED, true},
      {"HeldDropIn", AtUnit::FileAndHeldDropIn, ERROR_ACCESS_DENIED, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.service);
    const std::string unit = std::string("units/") + c.service + ".service";
    const std::string dropIn = dir_.write(unit + ".d/recovery.conf", "[Service]\nRestart=no\n");
    // Writing a file inside creates the folder at the unit's name and keeps it from being empty,
    // so it cannot be removed like a plain file.
    if (c.atUnit == AtUnit::Folder) dir_.write(unit + "/inside.conf", "kept");
    if (c.atUnit != AtUnit::Folder && c.atUnit != AtUnit::Nothing) dir_.write(unit, "[Unit]\n");
    // Lives to the end of the loop body, so the file is still held during Delete and both checks
    // after it.
    std::optional<platform::fs::testing::HeldByAnotherProgram> held;
    if (c.atUnit == AtUnit::HeldFile || c.atUnit == AtUnit::FileAndHeldDropIn) {
      held.emplace(c.atUnit == AtUnit::HeldFile ? dir_.file(unit) : dropIn);
      ASSERT_TRUE(held->holds());
    }
    EXPECT_EQ(ServiceManager().Delete(c.service), c.error);
    // One flag serves for both files. In "HeldDropIn" the unit file itself is free, yet it has to
    // stay because the drop-in cannot go.
    EXPECT_EQ(std::filesystem::exists(dropIn), c.kept);
    EXPECT_EQ(std::filesystem::exists(dir_.file(unit)), c.kept);
  }
}

// A file of the service that another program takes while the service is being disabled keeps
// the service as it stood: enabled, with its unit file and drop-in. With nothing taken, the
// service goes whole, its enabling link with it.
TEST_F(SystemdUnitFiles, DeleteKeepsTheServiceEnabledWhereAFileIsTakenWhileItIsDisabled) {
  // systemctl as far as enabling goes: the link in multi-user.target.wants; on "disable" the
  // file named in "take-on-disable" (if any) is taken by a program that holds it until killed
  // by its number, left in "taker".
  const std::string units = dir_.file("units");
  // On "disable", flock runs a shell that puts sleep in the background. The sleep inherits the
  // locked descriptor, so the lock outlasts flock and the script. Its output goes to /dev/null, or
  // a caller reading the script's output to its end could wait the full 60 seconds. The argument
  // after the command text arrives as $0, which is how the inner shell knows where to write the
  // number.
  const std::string script = R"sh(#!/bin/sh
wants='@UNITS@/multi-user.target.wants'
case "$1" in
show) echo loaded ;;
is-enabled) if [ -L "$wants/$2" ]; then echo enabled; else echo disabled; exit 1; fi ;;
enable) mkdir -p "$wants" && ln -sf "../$2" "$wants/$2" ;;
disable) rm -f "$wants/$2"
  take='@TAKE@'
  if [ -s "$take" ]; then
    flock -s "$(cat "$take")" sh -c 'sleep 60 </dev/null >/dev/null 2>&1 & echo $! > "$0"' '@TAKER@'
  fi ;;
esac
)sh";
  std::string text = script;
  // Each mark stands once in the script, and one replacement is enough. "@TAKE@" does not match
  // inside "@TAKER@", so the order does not matter.
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"@UNITS@", units},
                                    {"@TAKER@", dir_.file("taker")},
                                    {"@TAKE@", dir_.file("take-on-disable")}})
    text.replace(text.find(mark), mark.size(), value);
  dir_.write("bin/systemctl", text);
  const struct {
    const char* service;
    const char* taken;  // below units/, "" for nothing
    std::uint32_t error;
    bool kept;
  } cases[] = {
      {"NothingTaken", "", 0, false},
      {"UnitTaken", "UnitTaken.service", ERROR_ACCESS_DENIED, true},
      {"DropInTaken", "DropInTaken.service.d/recovery.conf", ERROR_ACCESS_DENIED, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.service);
    const std::string unit = std::string("units/") + c.service + ".service";
    dir_.write(unit, "[Unit]\n");
    dir_.write(unit + ".d/recovery.conf", "[Service]\nRestart=no\n");
    const std::string wants = std::string("units/multi-user.target.wants/") + c.service + ".service";
    std::filesystem::create_directories(units + "/multi-user.target.wants");
    std::filesystem::create_symlink("../" + std::string(c.service) + ".service", dir_.file(wants));
    // For "NothingTaken" the file is written empty, and the script's -s test then skips the
    // locking.
    dir_.write("take-on-disable", std::string(*c.taken ? dir_.file("units/" + std::string(c.taken)) : ""));
    // Clears the number of the case before, so that the file's existence below means a holder was
    // started in this one.
    std::filesystem::remove(dir_.file("taker"));

    EXPECT_EQ(ServiceManager().Delete(c.service), c.error);

    std::error_code ignored;
    // The holder is ended once Delete has returned; it would otherwise keep its lock for up to a
    // minute.
    if (std::filesystem::exists(dir_.file("taker"))) ::kill(std::stoi(dir_.read("taker")), SIGTERM);
    // is_symlink looks at the link itself, so one left pointing to a deleted unit file is noticed,
    // where exists would follow it and report nothing.
    EXPECT_EQ(std::filesystem::is_symlink(dir_.file(wants), ignored), c.kept);
    EXPECT_EQ(unitText(c.service), c.kept ? "[Unit]\n" : "");
    EXPECT_EQ(std::filesystem::exists(dir_.file(unit + ".d/recovery.conf")), c.kept);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(units)) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    // The whole folder is compared, so a leftover under another name fails too. The expected order
    // is the sorted one: the service names begin with a capital, which sorts before
    // "multi-user.target.wants".
    std::vector<std::string> expected{"multi-user.target.wants"};
    if (c.kept)
      expected = {std::string(c.service) + ".service", std::string(c.service) + ".service.d", expected.front()};
    EXPECT_EQ(left, expected);
    // A kept service would otherwise show up in the next case's listing of the folder.
    std::filesystem::remove_all(units + "/" + c.service + ".service", ignored);
    std::filesystem::remove_all(units + "/" + c.service + ".service.d", ignored);
  }
}

}  // namespace
