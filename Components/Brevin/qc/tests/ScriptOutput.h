#pragma once
// Runs one of the small Python parses beside these tests on a file and gives its output.

#include <string>

namespace qctest {

// python3 <this folder>/<script> <path>; the test fails when the script does not succeed.
std::string runScript(const std::string& script, const std::string& path);

}  // namespace qctest
