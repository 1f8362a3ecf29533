/*
 * Runs a Python script through a shell pipe and returns what it wrote to standard output; failures
 * are reported as non-fatal gtest failures, so the caller still gets a string.
 */
#include "Components/Brevin/qc/tests/ScriptOutput.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace qctest {

std::string runScript(const std::string& script, const std::string& path) {
  return runSourceScript("Components/Brevin/qc/tests/" + script, {path});
}

std::string runSourceScript(const std::string& script, const std::vector<std::string>& arguments) {
  std::string command = "python3 '" + std::string(TERRAK_SOURCE_DIR) + "/" + script + "'";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  std::string output;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return output;
  }
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  // pclose waits for the script and gives its exit status, so it comes after the pipe is drained.
  EXPECT_EQ(::pclose(pipe), 0) << command;
  return output;
}

}  // namespace qctest
