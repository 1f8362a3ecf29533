/*
 * Runs the built terrak-reg program as a script would and checks its exit code and output. After
 * the steps the tests read the registry through platform::registry in their own process, so a
 * value is checked both as the program prints it and as it is stored. Each test holds a
 * ScopedRegistry while it runs, and its steps build on each other: later ones read or delete what
 * earlier ones set.
 */
#include "platform/fs/StoredPath.h"
#include "platform/process/Launch.h"
#include "platform/registry/Registry.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

using platform::registry::Hive;

// One run of the program; args leaves out the program's own name. An empty outputPart is found in
// any output, so such a step checks the exit code alone.
struct Step {
  std::vector<std::string> args;
  int exitCode;
  std::string outputPart;  // expected in standard output and error
};

// The joined command serves only as the trace shown with a failure; the program gets args as
// separate arguments, so "/opt/suite dir" stays one. A failed ASSERT leaves this function but not
// the test, and the following steps still run.
void expectStep(const Step& step) {
  std::string command;
  for (const auto& arg : step.args) command += arg + " ";
  SCOPED_TRACE(command);
  const auto result = platform::process::run(TERRAK_REG_PROGRAM, step.args, true);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.exitCode, step.exitCode) << result.output;
  EXPECT_NE(result.output.find(step.outputPart), std::string::npos) << result.output;
}

TEST(TerrakRegTest, CommandsChangeTheRegistryAndReportFailures) {
  testsupport::ScopedRegistry registry;
  // The order matters: each delete is run twice, and the second must fail because the first took
  // the value or key away. The lower-case hive, key and names show that case is ignored.
  const Step steps[] = {
      {{"set-string", "HKLM", "SOFTWARE\\Terrak\\Gradia", "ApplicationPath", "/opt/suite dir"}, 0, ""},
      {{"set-dword", "hkcu", "Software\\Terrak\\Gradia\\Vexa\\Settings", "LogFile", "1"}, 0, ""},
      {{"get", "HKLM", "software\\terrak\\gradia", "applicationpath"}, 0, "/opt/suite dir\n"},
      {{"get", "HKCU", "Software\\Terrak\\Gradia\\Vexa\\Settings", "LogFile"}, 0, "1\n"},
      {{"get", "HKLM", "SOFTWARE\\Terrak\\Gradia", "Missing"}, 1, "HKLM\\SOFTWARE\\Terrak\\Gradia value \"Missing\""},
      {{"set-dword", "HKCU", "Software\\X", "N", "-1"}, 1, "\"-1\""},
      {{"set-string", "HKXX", "A", "B", "C"}, 1, "HKXX"},
      {{"get", "HKLM", "A"}, 1, "usage"},
      {{"delete-value", "HKLM", "SOFTWARE\\Terrak\\Gradia", "ApplicationPath"}, 0, ""},
      {{"delete-value", "HKLM", "SOFTWARE\\Terrak\\Gradia", "ApplicationPath"}, 1, "\"ApplicationPath\""},
      {{"delete-key", "HKCU", "Software\\Terrak"}, 0, ""},
      {{"delete-key", "HKCU", "Software\\Terrak"}, 1, "HKCU\\Software\\Terrak"},
  };
  for (const auto& step : steps) expectStep(step);
  EXPECT_FALSE(platform::registry::readString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia", "ApplicationPath"));
  // Deleting the last value leaves its key in place, while delete-key on Software\Terrak also
  // removed the keys below it.
  EXPECT_TRUE(platform::registry::keyExists(Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia"));
  EXPECT_FALSE(platform::registry::keyExists(Hive::CurrentUser, "Software\\Terrak"));
}

// The command line is UTF-8, the registry engine text (GBK), as the suite's programs read it.
TEST(TerrakRegTest, ChineseTextsAreStoredAsGbk) {
  testsupport::ScopedRegistry registry;
  const Step steps[] = {
      {{"set-string", "HKLM", "SOFTWARE\\Terrak\\Shared", "Path", "/opt/测/Shared"}, 0, ""},
      {{"get", "HKLM", "SOFTWARE\\Terrak\\Shared", "Path"}, 0, "/opt/测/Shared\n"},
      {{"set-string", "HKLM", "SOFTWARE\\Terrak\\Shared", "Path", "/opt/\xF0\x9F\x98\x80"}, 1, "code page 936"},
  };
  for (const auto& step : steps) expectStep(step);
  // B2 E2 is the GBK form of the character set in the first step. The refused third step must have
  // left this value alone, since the conversion fails before the write.
  EXPECT_EQ(platform::registry::readString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path"),
            std::string("/opt/\xB2\xE2/Shared"));
}

}  // namespace

// A suite folder named in GBK bytes, set from a script, reads back as that very folder, also
// beside its UTF-8 twin.
TEST(TerrakRegTest, AFolderIsSetByItsBytes) {
  testsupport::ScopedRegistry registry;
  testsupport::TempDir dir;
  // Both names spell the same two characters, first in GBK and then in UTF-8, so they are two
  // different folders on disk. The second round overwrites the value of the first.
  for (const std::string& name : {std::string("\xB2\xE2\xC1\xBF"), std::string("测量")}) {
    const std::string folder = dir.path() + "/" + name;
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    expectStep({{"set-folder", "HKLM", "SOFTWARE\\Terrak\\Gradia", "ApplicationPath", folder}, 0, ""});
    const auto text = platform::registry::readString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia", "ApplicationPath");
    ASSERT_TRUE(text);
    // The stored text is turned back into a path before comparing, because set-folder writes it
    // through storedPathText and it need not equal the folder's bytes.
    EXPECT_EQ(platform::fs::pathFromStoredText(*text), std::filesystem::path(folder));
  }
}
