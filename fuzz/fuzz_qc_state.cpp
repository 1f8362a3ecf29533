// The quality-control blocks of the converter's state file: thresholds (CQCLimits), accumulated
// statistics, the ephemeris and almanac lists. Each loader gets the same bytes; what loads
// saves and loads back to the same bytes.

#include "Components/Brevin/qc/QCAccumulatedStatistics.h"
#include "Components/Brevin/qc/QCLimits.h"
#include "Components/Brevin/qc/QCNavigationLists.h"
#include "fuzz/FuzzWorkspace.h"

#include <memory>
#include <vector>

namespace {

template <typename Block>
void roundTrip(const std::uint8_t* data, std::size_t size) {
  auto block = std::make_unique<Block>();
  if (!block->Load(data, size)) return;
  std::vector<std::uint8_t> image(block->GetSize());
  fuzz::require(block->Save(image.data()), "a loaded block saves");
  auto again = std::make_unique<Block>();
  fuzz::require(again->Load(image.data(), image.size()), "a saved block loads");
  std::vector<std::uint8_t> second(again->GetSize());
  again->Save(second.data());
  fuzz::require(second == image, "a saved block loads back to the same bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  roundTrip<CQCLimits>(data, size);
  roundTrip<QCAccumulatedStatistics>(data, size);
  roundTrip<QCEphemerisList>(data, size);
  roundTrip<QCAlmanacList>(data, size);
  return 0;
}
