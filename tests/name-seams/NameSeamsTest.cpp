// The house rules of names read over the whole source tree: code outside the homes that
// searches a name or GBK text for a separator byte by byte, turns a path into shown or engine
// text its own way, compares GBK text as ASCII, appends to a file or shows a message box
// outside their homes fails here, by file and line. A place that must differ is in
// NameSeamExceptions.txt with its reason.
#include "tests/name-seams/NameSeamRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = TERRAK_SOURCE_DIR;

std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Folders of tests, fuzz targets, benchmarks and build trees plant names on purpose or are
// no part of the programs.
bool isScanned(const fs::path& relative) {
  for (const fs::path& part : relative.parent_path())
    if (part == "tests" || part == "testsupport" || part == "fuzz" || part == "bench" || part == ".git" ||
        part.string().rfind("build", 0) == 0)
      return false;
  const fs::path extension = relative.extension();
  return extension == ".cpp" || extension == ".h" || extension == ".c";
}

std::vector<nameseams::Finding> treeFindings() {
  std::vector<nameseams::Finding> all;
  for (auto it = fs::recursive_directory_iterator(kSource); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path relative = it->path().lexically_relative(kSource);
    if (it->is_directory() && (relative.filename() == ".git" || relative.filename().string().rfind("build", 0) == 0)) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !isScanned(relative)) continue;
    for (nameseams::Finding& finding : nameseams::findingsOf(relative.generic_string(), contentOf(it->path())))
      all.push_back(std::move(finding));
  }
  return all;
}

std::vector<nameseams::Exception> exceptions() {
  std::vector<std::string> malformed;
  auto list = nameseams::exceptionsOf(contentOf(kSource / "tests" / "name-seams" / "NameSeamExceptions.txt"), malformed);
  for (const std::string& line : malformed) ADD_FAILURE() << "NameSeamExceptions.txt: no \"file: anchor -- reason\": " << line;
  return list;
}

TEST(NameSeams, NoCodeOutsideTheHomesCrossesNamesItsOwnWay) {
  const std::vector<nameseams::Exception> excepted = exceptions();
  const std::vector<nameseams::Finding> findings = treeFindings();
  std::set<std::size_t> used;
  for (const nameseams::Finding& finding : findings) {
    bool allowed = false;
    for (std::size_t i = 0; i < excepted.size() && !allowed; ++i)
      if (nameseams::excepts(excepted[i], finding)) {
        allowed = true;
        used.insert(i);
      }
    if (!allowed)
      ADD_FAILURE_AT(finding.file.c_str(), static_cast<int>(finding.line))
          << finding.file << ":" << finding.line << ": " << finding.rule << ": " << finding.text << "\n  " << finding.why;
  }
  for (std::size_t i = 0; i < excepted.size(); ++i)
    EXPECT_TRUE(used.count(i)) << "NameSeamExceptions.txt: " << excepted[i].file << ": " << excepted[i].anchor
                               << " matches no finding any more; remove the entry";
}

}  // namespace
