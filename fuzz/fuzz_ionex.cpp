// IONEX ionosphere map files, read by path; every map handed on must have the grid the
// header announced, and a failed scan must say where.

#include "Components/Brevin/qc/IONEXReader.h"
#include "fuzz/FuzzWorkspace.h"

namespace {

class Walker : public IIONEXNotificationComplete {
 public:
  bool OnHeader(_IONEXHeader& header) override { return header.auxData.size() < 100000000; }
  bool OnEpoche(_Epoche& epoch) override {
    fuzz::require(epoch.grid.size() == static_cast<std::size_t>(epoch.latitudeCount), "a map has its rows");
    for (const auto& row : epoch.grid) {
      fuzz::require(row.size() == static_cast<std::size_t>(epoch.longitudeCount), "a row has its values");
      for (std::int32_t value : row) sum += value;
    }
    return true;
  }
  bool OnFileFinished() override { return true; }
  long long sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("input.22i", data, size);
  Walker walker;
  CIONEXReader reader;
  reader.AddListener(&walker);
  if (!reader.Open(path)) return 0;
  if (!reader.Scan()) fuzz::require(!reader.GetError().empty(), "a failed scan names the line");
  return 0;
}
