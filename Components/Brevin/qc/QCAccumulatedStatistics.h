#pragma once
// What a quality-control report carries from one engine period to the next, and its stored form.

#include "maker/stqc100/PqxTypes.h"
#include "maker/stqc100/StrivoQC.h"

#include <cstddef>
#include <cstdint>
#include <string>

// One statistics pair as the engine fills it.
struct QCObservationPair {
  PQX_OBSERVATION_STAT all{};
  PQX_OBSERVATION_SVSTAT perSatellite{};
};

class QCAccumulatedStatistics {
 public:
  QCAccumulatedStatistics() { Clear(); }

  void Clear();
  // Adds one engine period's results; the figures of the epochs come from engine.
  void Accumulate(IStrivoQC& engine, const QCObservationPair& actual, const QCObservationPair& additional,
                  const QCObservationPair& expectedAboveHorizon, const QCObservationPair& expectedAboveCutoff,
                  const PQX_STATUS_LIST& tracking, const PQX_STATUS_LIST& missingEphemeris);
  // Adds the epoch figures alone (step 1 and 2 of Accumulate): meanSvCount weighted by the
  // epochs with observations of newActual.
  void AddEpochFigures(double meanSvCount, std::uint32_t epochsWithFiveSvs,
                       std::uint32_t expectedEpochsWithFiveSvs, const PQX_OBSERVATION_STAT& newActual);

  // Writes GetSize() bytes; false for a null buffer.
  bool Save(std::uint8_t* buffer) const;
  // Reads from the first length bytes; false, with the statistics unchanged, for a null buffer,
  // a block cut short or of a later version; error then names the block.
  bool Load(const std::uint8_t* buffer, std::size_t length, std::string* error = nullptr);
  std::size_t GetSize() const;

  std::uint32_t epochsWithFiveSvs = 0;
  std::uint32_t expectedEpochsWithFiveSvs = 0;
  double meanSvCount = 0.0;
  QCObservationPair actual;
  QCObservationPair additional;
  QCObservationPair expectedAboveHorizon;
  QCObservationPair expectedAboveCutoff;
  PQX_STATUS_LIST tracking;
  PQX_STATUS_LIST missingEphemeris;
};
