// The quality-control blocks of the converter's state file: thresholds (CQCLimits), accumulated
// statistics, the ephemeris and almanac lists, and the whole state (".M2Q") with the record
// counters of either raw reader. Each loader gets the same bytes; what loads saves and loads
// back to the same bytes; a refused state leaves the reader's counters as they were.

#include "Components/Brevin/qc/QCAccumulatedStatistics.h"
#include "Components/Brevin/qc/QCConversionState.h"
#include "Components/Brevin/qc/QCLimits.h"
#include "Components/Brevin/qc/QCNavigationLists.h"
#include "Components/Brevin/raw/Qrd4Read.h"
#include "Components/Brevin/raw/QrdRead.h"
#include "fuzz/FuzzWorkspace.h"

#include <memory>
#include <string>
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

std::string countersOf(IQrdRead& reader) {
  std::string image(reader.GetSize(), '\0');
  reader.Save(reinterpret_cast<unsigned char*>(image.data()));
  return image;
}

void loadState(IQrdRead& reader, const std::string& bytes) {
  const std::string before = countersOf(reader);
  CQCConversionState state;
  if (!state.Load(bytes, reader)) {
    fuzz::require(countersOf(reader) == before, "a refused state leaves the counters");
    return;
  }
  // Loading normalises (version words, a track's change flags), so the saved form is compared
  // with itself saved again.
  const std::string saved = state.Save(reader);
  CQCConversionState again;
  fuzz::require(again.Load(saved, reader) == 1, "a saved state loads back");
  fuzz::require(again.Save(reader) == saved, "a saved state loads back to the same bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  roundTrip<CQCLimits>(data, size);
  roundTrip<QCAccumulatedStatistics>(data, size);
  roundTrip<QCEphemerisList>(data, size);
  roundTrip<QCAlmanacList>(data, size);
  const std::string bytes(fuzz::asText(data, size));
  CQrdRead older(nullptr, 1);
  loadState(older, bytes);
  CQrd4Read newer(nullptr, 1);
  loadState(newer, bytes);
  return 0;
}
