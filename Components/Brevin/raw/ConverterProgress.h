#pragma once
// Progress of a conversion: at most 40 steps announced, one step every so many observation
// records.

#include "Components/Brevin/raw/ConverterInterfaces.h"

#include <cstdint>

class CConverterProgress {
 public:
  // Halves the expected epochs until at most 40 remain, doubling the step each time, and
  // announces them; a sink that answers nonzero is disconnected. Nothing without epochs.
  void Start(IProgressSink*& sink, std::uint32_t expectedEpochs);
  // Counts one observation record; every step-th one (from the first) steps the sink.
  void OnObservationRecord(IProgressSink* sink);

  std::uint32_t step() const { return step_; }
  std::uint32_t counter() const { return counter_; }

 private:
  std::uint32_t step_ = 1;
  std::uint32_t counter_ = 0;
};
