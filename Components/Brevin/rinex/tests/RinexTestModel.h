#pragma once
// A fixed RINEX model for the writer's tests: one site, header, epochs, ephemerides and
// meteorological records whose written form is pinned by the files in testdata/rinex.

#include "Components/Brevin/rinex/ExtSensor.h"
#include "Components/Brevin/rinex/GPSSite.h"
#include "Components/Brevin/rinex/Navigation.h"
#include "Components/Brevin/rinex/NavigationOptionalData.h"
#include "Components/Brevin/rinex/Observation.h"
#include "Components/Brevin/rinex/ObservationOptionalData.h"
#include "Components/Brevin/rinex/RinexHeader.h"
#include "Components/Brevin/rinex/RinexWrite.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace rinextest {

// GPS week 2138 began on 2020-12-27; 432000 s into it is 2021-01-01 00:00:00.
inline constexpr std::uint32_t kWeek = 2138;
inline constexpr std::uint32_t kFirstEpochMs = 432000000;

// 2021-03-04 05:06:07 UTC, the date every written header carries.
std::chrono::system_clock::time_point fixedNow();

struct ChannelValues {
  std::int32_t prn;
  // C1, L1, D1, S1, P2, L2, S2 in this order; NaN for a missing value.
  double values[7];
  std::int32_t lossOfLockL1, strengthL1, lossOfLockL2, strengthL2;
};

inline constexpr ObservationType kTypes[7] = {ObsC1, ObsL1, ObsD1, ObsS1, ObsP2, ObsL2, ObsS2};

CRinexHeader makeHeader();
CGPSSite makeSite();
// Three epochs 30 s apart; the second has 13 satellites.
std::vector<std::vector<ChannelValues>> epochChannels();
void fillEpoch(CObservation& epoch, std::uint32_t milliseconds, const std::vector<ChannelValues>& channels);
CObservationOptionalData makeObservationOptional();
CNavigationOptionalData makeNavigationOptional();

class FixedEphemeris : public INavigation {
 public:
  std::int32_t prn = 5;
  std::uint32_t toe = 439200;
  double accuracy = 2.0;
  std::int32_t health = 0;
  std::int32_t week = static_cast<std::int32_t>(kWeek);
  std::int32_t codesOnL2 = 1;
  std::int32_t l2pFlag = 0;
  std::int32_t iodc = 93;
  std::int32_t iode = 93;
  double tgd = -1.117587089539e-08;
  double m0 = 1.2345678901;
  double deltaN = 4.5e-09;
  double e = 0.012345678;
  double sqrtA = 5153.654321;
  double omega0 = -2.123456789;
  double i0 = 0.9712345678;
  double omega = 1.5;
  double omegaDot = -8.1e-09;
  double idot = 1.2e-10;
  double cuc = -3.5e-06;
  double cus = 7.25e-06;
  double crc = 245.5;
  double crs = -62.125;
  double cic = 1.30385160446e-08;
  double cis = -9.6e-08;
  double bias = -1.23456789e-04;
  double drift = -3.1e-12;
  double driftRate = 0.0;

  HRESULT get_Prn(std::int32_t* v) override { return give(v, prn); }
  HRESULT get_Toe(std::uint32_t* v) override { return give(v, toe); }
  HRESULT get_SecondTime(std::uint32_t* v) override { return give(v, toe); }
  HRESULT get_SvAccuracy(double* v) override { return give(v, accuracy); }
  HRESULT get_SvHealth(std::int32_t* v) override { return give(v, health); }
  HRESULT get_GpsWeek(std::int32_t* v) override { return give(v, week); }
  HRESULT get_CodesOnL2(std::int32_t* v) override { return give(v, codesOnL2); }
  HRESULT get_L2PDataFlag(std::int32_t* v) override { return give(v, l2pFlag); }
  HRESULT get_Iodc(std::int32_t* v) override { return give(v, iodc); }
  HRESULT get_Iode(std::int32_t* v) override { return give(v, iode); }
  HRESULT get_Tgd(double* v) override { return give(v, tgd); }
  HRESULT get_M0(double* v) override { return give(v, m0); }
  HRESULT get_DeltaN(double* v) override { return give(v, deltaN); }
  HRESULT get_Eccentricity(double* v) override { return give(v, e); }
  HRESULT get_SqrtA(double* v) override { return give(v, sqrtA); }
  HRESULT get_Omega0(double* v) override { return give(v, omega0); }
  HRESULT get_I0(double* v) override { return give(v, i0); }
  HRESULT get_Omega(double* v) override { return give(v, omega); }
  HRESULT get_OmegaDot(double* v) override { return give(v, omegaDot); }
  HRESULT get_Idot(double* v) override { return give(v, idot); }
  HRESULT get_Cuc(double* v) override { return give(v, cuc); }
  HRESULT get_Cus(double* v) override { return give(v, cus); }
  HRESULT get_Crc(double* v) override { return give(v, crc); }
  HRESULT get_Crs(double* v) override { return give(v, crs); }
  HRESULT get_Cic(double* v) override { return give(v, cic); }
  HRESULT get_Cis(double* v) override { return give(v, cis); }
  HRESULT get_ClockBias(double* v) override { return give(v, bias); }
  HRESULT get_ClockDrift(double* v) override { return give(v, drift); }
  HRESULT get_ClockDriftRate(double* v) override { return give(v, driftRate); }

 private:
  template <typename T, typename U>
  static HRESULT give(T* out, U value) {
    if (!out) return E_POINTER;
    *out = static_cast<T>(value);
    return S_OK;
  }
};

// Two ephemerides: satellite 5 at 02:00 and satellite 12 at 04:00 of the first day.
std::vector<FixedEphemeris> ephemerides();

CExtSensor makeMeteoSensor();
// Records at 00:00:00, 00:00:59.6 (written as the next minute) and 00:05:00 without humidity.
std::vector<CExtSensorMeas> meteoRecords();

// The three files of the fixed model, each ended by its header as a conversion writes them
// once it knows the counts (the meteorological file has its header first). Failures are
// reported through GoogleTest.
void writeObservationFile(CRinexWrite& writer);
void writeNavigationFile(CRinexWrite& writer);
void writeMeteoFile(CRinexWrite& writer);

}  // namespace rinextest
