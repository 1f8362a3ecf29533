// The suite has one file dialog (platform/ui FileDialog.h): Qt's own lists no name in other
// bytes than UTF-8. This reads the sources and names every file and line that uses Qt's.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = TERRAK_SOURCE_DIR;
// Qt's dialog's class name, put together so that this file does not name it.
const std::string kQtDialog = std::string("QFile") + "Dialog";

// Files that may name it, with the reason.
const std::vector<std::string> kExceptions = {
    // Its printing tests answer a file prompt of Qt's kind as well as the suite's.
    "Nvx/Dll/views/tests/ViewServicesTest.cpp",
};
bool isSource(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".cpp" || extension == ".h";
}

bool skipped(const fs::path& relative) {
  const std::string first = relative.begin()->string();
  return first == "build" || first.front() == '.';
}

TEST(FileDialogHome, NoSourceUsesQtsOwnFileDialog) {
  std::vector<std::string> found;
  for (auto at = fs::recursive_directory_iterator(kSource); at != fs::recursive_directory_iterator(); ++at) {
    const fs::path relative = at->path().lexically_relative(kSource);
    if (at->is_directory() && skipped(relative)) {
      at.disable_recursion_pending();
      continue;
    }
    if (!at->is_regular_file() || !isSource(at->path())) continue;
    if (std::find(kExceptions.begin(), kExceptions.end(), relative.string()) != kExceptions.end()) continue;
    std::ifstream in(at->path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
      if (line.find(kQtDialog) != std::string::npos) found.push_back(relative.string() + ":" + std::to_string(number));
  }
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace
