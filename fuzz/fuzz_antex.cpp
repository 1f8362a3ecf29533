// ANTEX antenna calibration files, read by path with a listener that takes every antenna
// and walks every value handed to it.

#include "Components/Brevin/qc/AntexReader.h"
#include "fuzz/FuzzWorkspace.h"

namespace {

class Walker : public IAntexComplete {
 public:
  bool OnHeader(AntexHeader header) override { return header.referenceAntenna.size() < 1000000; }
  bool OnAntenna(AntexData* antenna) override {
    // Both lists hold the same block type, so one loop covers them. Adding each number to the sum
    // forces a read of every element, which lets a memory checker notice a row that points outside
    // its storage.
    for (const auto* blocks : {&antenna->frequencies, &antenna->frequencyRms}) {
      for (const AntexFrequency& block : *blocks) {
        for (double value : block.noAzimuth) sum += value;
        for (const AntexAzimuthRow& row : block.azimuthRows) {
          sum += row.azimuth;
          for (double value : row.values) sum += value;
        }
      }
    }
    return true;
  }
  void OnFileFinished() override {}
  bool OnError(std::int32_t code) override {
    // A code outside this set aborts the run; a listed one is an accepted outcome for damaged
    // input.
    fuzz::require(code == 0 || code == 1 || code == 3 || code == 4 || code == 6, "ANTEX error codes are 0, 1, 3, 4, 6");
    return true;
  }
  double sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("input.atx", data, size);
  // Declared before the reader, so it is destroyed after it and the registered pointer never
  // outlives its target.
  Walker walker;
  CAntexReader reader;
  reader.AddListener(&walker);
  if (!reader.OpenInputFile(path)) return 0;
  reader.Read();
  reader.CloseInputFile();
  return 0;
}
