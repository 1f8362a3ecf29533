#pragma once
// Runs one of the small Python scripts beside the tests and gives its output.

#include <string>
#include <vector>

namespace qctest {

// python3 <this folder>/<script> <path>; the test fails when the script does not succeed.
std::string runScript(const std::string& script, const std::string& path);

// python3 <source root>/<script> <arguments...>; the test fails when the script does not succeed.
std::string runSourceScript(const std::string& script, const std::vector<std::string>& arguments);

}  // namespace qctest
