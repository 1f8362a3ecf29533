#pragma once
// Our quality-control engine: for one period it places the GPS satellites from the broadcast
// ephemerides (almanacs where no ephemeris covers an epoch), and compares what a station
// should have observed with what it did (figures defined in README.md).

#include "maker/stqc100/GpsOrbit.h"
#include "maker/stqc100/StrivoQC.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace stqc {

class StrivoQCEngine final : public IStrivoQC {
 public:
  std::int32_t BeginPeriod(const char* parameterFile, std::uint32_t observationMask, const double* stationXyz,
                           double cutoffRadians, std::int32_t minSatellites, std::uint32_t startWeek,
                           std::uint32_t startMilliseconds, std::uint32_t endWeek,
                           std::uint32_t endMilliseconds) override;
  std::int32_t Reserved1() override { return 0; }
  std::int32_t SetEphemerides(const PQX_EPHEMERIS_LIST* ephemerides) override;
  std::int32_t Reserved3() override { return 0; }
  std::int32_t SetAlmanacs(const PQX_ALMANAC_LIST* almanacs) override;
  std::int32_t AddEpoch(const PQX_EPOCH* epoch) override;
  std::int32_t Reserved6() override { return 0; }
  std::int32_t ComputePeriod() override;
  std::int32_t GetActualObservationStat(PQX_OBSERVATION_SVSTAT* perSatellite, PQX_OBSERVATION_STAT* all) override;
  std::int32_t GetAdditionalObservationStat(PQX_OBSERVATION_SVSTAT* perSatellite,
                                            PQX_OBSERVATION_STAT* all) override;
  std::int32_t GetExpectedObservationStat(PQX_OBSERVATION_SVSTAT* aboveCutoffPerSatellite,
                                          PQX_OBSERVATION_STAT* aboveCutoff,
                                          PQX_OBSERVATION_SVSTAT* aboveHorizonPerSatellite,
                                          PQX_OBSERVATION_STAT* aboveHorizon) override;
  std::int32_t GetTrackingStatus(PQX_STATUS_LIST* list) override;
  std::int32_t GetEphemerisStatus(PQX_STATUS_LIST* list) override;
  std::uint32_t GetEpochsWithFiveSvs() override { return epochsWithFiveSvs_; }
  std::uint32_t GetExpectedEpochsWithFiveSvs() override { return expectedEpochsWithFiveSvs_; }
  double GetMeanSvCount() override { return meanSvCount_; }
  std::int32_t EndPeriod() override;

  virtual ~StrivoQCEngine() = default;

  // One satellite of an observed epoch, whatever its layout.
  struct SeenSatellite {
    int satellite = 0;
    std::uint16_t flags = 0;
    std::uint8_t l2Flags = 0;
    bool full = false;
  };

 private:
  struct Pair {
    PQX_OBSERVATION_SVSTAT perSatellite{};
    PQX_OBSERVATION_STAT all{};
  };
  enum class Source { none, ephemeris, almanac };
  struct Orbit {
    Source source = Source::none;
    GpsEphemeris elements;
  };

  Orbit orbitAt(int satellite, std::int64_t gpsMilliseconds) const;
  std::optional<double> elevationOf(const Orbit& orbit, std::int64_t gpsMilliseconds) const;
  void clearResults();

  bool open_ = false;
  bool computed_ = false;
  std::uint32_t mask_ = 0;
  Ecef station_{};
  double cutoff_ = 0.0;
  std::int32_t minSatellites_ = 5;
  // The observed epochs as their time and satellites, so that a period holds no 4 KiB epoch images.
  struct ObservedEpoch {
    std::int64_t gpsMilliseconds = 0;
    std::vector<SeenSatellite> satellites;
  };
  std::vector<ObservedEpoch> epochs_;
  // By satellite number, so that finding an orbit looks at one satellite's elements only.
  std::array<std::vector<GpsEphemeris>, 33> ephemerides_;
  std::array<std::vector<GpsEphemeris>, 33> almanacs_;

  Pair actual_;
  Pair additional_;
  Pair expectedAboveCutoff_;
  Pair expectedAboveHorizon_;
  PQX_STATUS_LIST tracking_;
  PQX_STATUS_LIST ephemerisStatus_;
  std::uint32_t epochsWithFiveSvs_ = 0;
  std::uint32_t expectedEpochsWithFiveSvs_ = 0;
  double meanSvCount_ = 0.0;
};

}  // namespace stqc
