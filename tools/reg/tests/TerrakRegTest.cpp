#include "platform/process/Launch.h"
#include "platform/registry/Registry.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using platform::registry::Hive;

struct Step {
  std::vector<std::string> args;
  int exitCode;
  std::string outputPart;  // expected in standard output and error
};

TEST(TerrakRegTest, CommandsChangeTheRegistryAndReportFailures) {
  testsupport::ScopedRegistry registry;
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
  for (const auto& step : steps) {
    SCOPED_TRACE(step.args[0] + " " + step.args[1] + " " + step.args[2]);
    const auto result = platform::process::run(TERRAK_REG_PROGRAM, step.args, true);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.exitCode, step.exitCode) << result.output;
    EXPECT_NE(result.output.find(step.outputPart), std::string::npos) << result.output;
  }
  EXPECT_FALSE(platform::registry::readString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia", "ApplicationPath"));
  EXPECT_TRUE(platform::registry::keyExists(Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia"));
  EXPECT_FALSE(platform::registry::keyExists(Hive::CurrentUser, "Software\\Terrak"));
}

}  // namespace
