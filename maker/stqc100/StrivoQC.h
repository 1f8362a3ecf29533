#pragma once
// The quality-control engine's interface. The order of the virtual operations is part of the
// interface with the converter library; results are 0 for success. Order of calls:
// BeginPeriod; AddEpoch per epoch; SetEphemerides, SetAlmanacs, ComputePeriod; the results
// (slots 8 to 12, then 15, 13, 14); EndPeriod, also when no period is open.

#include "maker/stqc100/PqxTypes.h"

#include <cstdint>
#include <memory>
#include <utility>

class IStrivoQC {
 public:
  virtual std::int32_t BeginPeriod(const char* parameterFile, std::uint32_t observationMask,
                                   const double* stationXyz, double cutoffRadians, std::int32_t minSatellites,
                                   std::uint32_t startWeek, std::uint32_t startMilliseconds,
                                   std::uint32_t endWeek, std::uint32_t endMilliseconds) = 0;
  virtual std::int32_t Reserved1() = 0;
  virtual std::int32_t SetEphemerides(const PQX_EPHEMERIS_LIST* ephemerides) = 0;
  virtual std::int32_t Reserved3() = 0;
  virtual std::int32_t SetAlmanacs(const PQX_ALMANAC_LIST* almanacs) = 0;
  virtual std::int32_t AddEpoch(const PQX_EPOCH* epoch) = 0;
  virtual std::int32_t Reserved6() = 0;
  virtual std::int32_t ComputePeriod() = 0;
  virtual std::int32_t GetActualObservationStat(PQX_OBSERVATION_SVSTAT* perSatellite,
                                                PQX_OBSERVATION_STAT* all) = 0;
  virtual std::int32_t GetAdditionalObservationStat(PQX_OBSERVATION_SVSTAT* perSatellite,
                                                    PQX_OBSERVATION_STAT* all) = 0;
  virtual std::int32_t GetExpectedObservationStat(PQX_OBSERVATION_SVSTAT* aboveCutoffPerSatellite,
                                                  PQX_OBSERVATION_STAT* aboveCutoff,
                                                  PQX_OBSERVATION_SVSTAT* aboveHorizonPerSatellite,
                                                  PQX_OBSERVATION_STAT* aboveHorizon) = 0;
  virtual std::int32_t GetTrackingStatus(PQX_STATUS_LIST* list) = 0;
  virtual std::int32_t GetEphemerisStatus(PQX_STATUS_LIST* list) = 0;
  virtual std::uint32_t GetEpochsWithFiveSvs() = 0;
  virtual std::uint32_t GetExpectedEpochsWithFiveSvs() = 0;
  virtual double GetMeanSvCount() = 0;
  virtual std::int32_t EndPeriod() = 0;

 protected:
  ~IStrivoQC() = default;
};

// Shared handle to one engine instance: copies share it, the last one releases it; an empty
// handle has no engine.
class CPqxIPtrSmart {
 public:
  CPqxIPtrSmart() = default;
  explicit CPqxIPtrSmart(std::shared_ptr<IStrivoQC> engine) : engine_(std::move(engine)) {}

  IStrivoQC* operator->() const { return engine_.get(); }
  IStrivoQC* get() const { return engine_.get(); }
  explicit operator bool() const { return engine_ != nullptr; }
  long use_count() const { return engine_.use_count(); }

 private:
  std::shared_ptr<IStrivoQC> engine_;
};

// A new engine instance.
CPqxIPtrSmart StrivoQC_GetIStrivoQC();
