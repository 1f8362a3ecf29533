/*
 * Keeps running quality figures over several observation periods and stores them as one binary
 * block. Accumulate folds in a new period: the epoch figures first, then the four observation
 * pairs, then the two status lists. Save and Load walk the same sequence of parts, so a change to
 * one needs the same change in the other and in GetSize.
 */
#include "Components/Brevin/qc/QCAccumulatedStatistics.h"

#include "Components/Basics/LittleEndian.h"
#include "Components/Brevin/qc/QCStatBlocks.h"

#include <utility>

namespace {

constexpr const char* kName = "accumulated statistics";
// Version, two epoch counts and the mean: 4 + 4 + 4 + 8 bytes.
constexpr std::size_t kHeadSize = 20;

}  // namespace

void QCAccumulatedStatistics::Clear() {
  epochsWithFiveSvs = 0;
  expectedEpochsWithFiveSvs = 0;
  meanSvCount = 0.0;
  actual = {};
  additional = {};
  expectedAboveHorizon = {};
  expectedAboveCutoff = {};
  tracking.clear();
  missingEphemeris.clear();
}

// Weights each mean by its epochs: 100 epochs with mean 8 and 300 with mean 10 give (800 + 3000) /
// 400 = 9.5. The old weight is read from actual, so this must run before the new period is merged
// into it.
void QCAccumulatedStatistics::AddEpochFigures(double meanOfPeriod, std::uint32_t fiveSvs,
                                              std::uint32_t expectedFiveSvs,
                                              const PQX_OBSERVATION_STAT& newActual) {
  const double oldEpochs = actual.all.epochs;
  const double newEpochs = newActual.epochs;
  // With no epochs on either side there is nothing to weigh: the mean is 0, not 0 / 0.
  meanSvCount = oldEpochs + newEpochs > 0.0
                    ? (oldEpochs * meanSvCount + newEpochs * meanOfPeriod) / (oldEpochs + newEpochs)
                    : 0.0;
  epochsWithFiveSvs += fiveSvs;
  expectedEpochsWithFiveSvs += expectedFiveSvs;
}

void QCAccumulatedStatistics::Accumulate(IStrivoQC& engine, const QCObservationPair& newActual,
                                         const QCObservationPair& newAdditional,
                                         const QCObservationPair& newAboveHorizon,
                                         const QCObservationPair& newAboveCutoff,
                                         const PQX_STATUS_LIST& newTracking,
                                         const PQX_STATUS_LIST& newMissingEphemeris) {
  const double mean = engine.GetMeanSvCount();
  const std::uint32_t fiveSvs = engine.GetEpochsWithFiveSvs();
  const std::uint32_t expectedFiveSvs = engine.GetExpectedEpochsWithFiveSvs();
  AddEpochFigures(mean, fiveSvs, expectedFiveSvs, newActual.all);
  // The pairs hold pointers, so the merges change the members themselves and not copies.
  for (auto [into, from] : {std::pair{&actual, &newActual}, std::pair{&additional, &newAdditional},
                            std::pair{&expectedAboveHorizon, &newAboveHorizon},
                            std::pair{&expectedAboveCutoff, &newAboveCutoff}}) {
    qcstat::Merge(into->all, from->all);
    qcstat::Merge(into->perSatellite, from->perSatellite);
  }
  // A period continuing across the boundary joins when it starts within one interval + 0.1 ms.
  const double tolerance = (0.0001 + actual.all.intervalMilliseconds / 1000.0) / 86400.0;
  // The tolerance is in days: an interval of 30 s gives 30.0001 / 86400, about 0.000347. It uses
  // the interval as it stands after the merges above.
  qcstat::Merge(tracking, newTracking, tolerance);
  qcstat::Merge(missingEphemeris, newMissingEphemeris, tolerance);
}

// This is the number of bytes Save writes; the two status lists make it vary, so ask again after
// each Accumulate.
std::size_t QCAccumulatedStatistics::GetSize() const {
  return kHeadSize + 4 * (qcstat::kStatBlockSize + qcstat::kSvStatBlockSize) +
         qcstat::StatusListSize(tracking) + qcstat::StatusListSize(missingEphemeris);
}

// No length is passed, so the caller must provide at least GetSize() bytes.
bool QCAccumulatedStatistics::Save(std::uint8_t* buffer) const {
  if (!buffer) return false;
  basics::le::putU32(buffer, qcstat::kBlockVersion);
  basics::le::putU32(buffer + 4, epochsWithFiveSvs);
  basics::le::putU32(buffer + 8, expectedEpochsWithFiveSvs);
  basics::le::putDouble(buffer + 12, meanSvCount);
  std::uint8_t* at = buffer + kHeadSize;
  for (const QCObservationPair* pair : {&actual, &additional, &expectedAboveHorizon, &expectedAboveCutoff}) {
    at += qcstat::Save(at, pair->all);
    at += qcstat::Save(at, pair->perSatellite);
  }
  at += qcstat::Save(at, tracking);
  // The last part, so its size is not added to the position.
  qcstat::Save(at, missingEphemeris);
  return true;
}

// Everything is read into a local object that replaces this one only at the end, so a damaged
// block leaves the current figures as they were. The error pointer may be null and is written only
// on failure.
bool QCAccumulatedStatistics::Load(const std::uint8_t* buffer, std::size_t length, std::string* error) {
  std::string reason;
  auto fail = [&](const std::string& part) {
    if (error) *error = std::string(kName) + ": " + part;
    return false;
  };
  if (!qcstat::CheckBlockHead(buffer, length, kHeadSize, kName, reason)) {
    // Passed on without the prefix that fail adds, since CheckBlockHead was already given the
    // name.
    if (error) *error = reason;
    return false;
  }
  QCAccumulatedStatistics loaded;
  loaded.epochsWithFiveSvs = basics::le::getU32(buffer + 4);
  loaded.expectedEpochsWithFiveSvs = basics::le::getU32(buffer + 8);
  loaded.meanSvCount = basics::le::getDouble(buffer + 12);
  std::size_t used = kHeadSize;
  for (QCObservationPair* pair : {&loaded.actual, &loaded.additional, &loaded.expectedAboveHorizon,
                                  &loaded.expectedAboveCutoff}) {
    // Each part returns the bytes it took, with 0 for failure; used moves on by that amount, so
    // length - used is what remains for the next part.
    std::size_t n = qcstat::Load(buffer + used, length - used, pair->all, reason);
    if (n == 0) return fail(reason);
    used += n;
    n = qcstat::Load(buffer + used, length - used, pair->perSatellite, reason);
    if (n == 0) return fail(reason);
    used += n;
  }
  for (PQX_STATUS_LIST* list : {&loaded.tracking, &loaded.missingEphemeris}) {
    const std::size_t n = qcstat::Load(buffer + used, length - used, *list, reason);
    // Both lists share one loader, so the message has to say which of them failed.
    if (n == 0) return fail((list == &loaded.tracking ? "tracking " : "missing-ephemeris ") + reason);
    used += n;
  }
  *this = std::move(loaded);
  return true;
}
