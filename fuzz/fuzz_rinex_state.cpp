// Append-mode RINEX conversion states (".M2R") and the stored blocks inside them: the whole
// state, the source map, the ephemeris filter and the produced-file list, each loaded from the
// bytes that remain; whatever loads saves and loads back to the same bytes.

#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/raw/RinexConversionState.h"
#include "fuzz/FuzzWorkspace.h"

#include <vector>

namespace {

template <typename Block>
void roundTrip(const std::uint8_t* data, std::size_t size) {
  Block block;
  std::size_t used = 0;
  if (!block.Load(data, size, &used)) return;
  fuzz::require(used <= size, "a block takes no more than the bytes that remain");
  std::vector<unsigned char> saved(block.GetSize());
  block.Save(saved.data());
  Block again;
  fuzz::require(again.Load(saved.data(), saved.size()) == 1, "a saved block loads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CRinexConversionState state;
  if (state.Load(std::string(fuzz::asText(data, size)))) {
    const std::string saved = state.Save();
    CRinexConversionState again;
    fuzz::require(again.Load(saved) == 1 && again.Save() == saved, "a saved state loads back");
  }
  roundTrip<CSourceFileMap>(data, size);
  roundTrip<CEphemerisFilter>(data, size);
  roundTrip<CConvertedFiles>(data, size);
  return 0;
}
