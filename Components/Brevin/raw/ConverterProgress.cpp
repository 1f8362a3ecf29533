/*
 * Start sets how many records make one step, and OnObservationRecord counts against it.
 */
#include "Components/Brevin/raw/ConverterProgress.h"

void CConverterProgress::Start(IProgressSink*& sink, std::uint32_t expectedEpochs) {
  if (!sink || expectedEpochs == 0) return;
  std::uint32_t steps = expectedEpochs;
  step_ = 1;
  // 100 epochs become 50, then 25 steps, each of 4 records.
  while (steps > 40) {
    steps /= 2;
    step_ *= 2;
  }
  if (sink->StartProgress(steps) != 0) sink = nullptr;
}

void CConverterProgress::OnObservationRecord(IProgressSink* sink) {
  const std::uint32_t step = step_ == 0 ? 1 : step_;
  const std::uint32_t seen = counter_++;
  if (sink && seen % step == 0) sink->StepProgress();
}
