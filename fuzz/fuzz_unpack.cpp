// Outside zip and gzip files unpacked (`extractZip`, `extractGzip`): whatever the archive
// names, nothing is written outside the target folder.

#include "Components/Brevin/rinex/GzipPacking.h"
#include "Components/Brevin/rinex/ZipPacking.h"
#include "fuzz/FuzzWorkspace.h"

#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string root = fuzz::workFolder() + "/unpack";
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  const std::string archive = fuzz::writeInput("unpack/input", data, size);
  std::filesystem::create_directories(root + "/target");
  rinex::extractZip(archive, root + "/target", "*.*");
  rinex::extractGzip(archive, root + "/target");
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    (void)entry;
    ++entries;
  }
  fuzz::require(entries == 2, "nothing lands beside the target folder");
  return 0;
}
