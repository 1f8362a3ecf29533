// The observation decimator's state file, restored by path as a continued conversion
// restores it; a state that loaded is saved and must load back.

#include "Components/Basics/ObservationDecimatorPersist.h"
#include "fuzz/FuzzWorkspace.h"
#include "fuzz/QuietEventLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::QuietEventLog quiet;
  const std::string path = fuzz::writeInput("Decimator.dmr", data, size);
  CObservationDecimatorPersist decimator;
  if (!decimator.Load(path)) return 0;
  decimator.Save();
  CObservationDecimatorPersist again;
  fuzz::require(again.Load(path), "a saved decimator state loads");
  return 0;
}
