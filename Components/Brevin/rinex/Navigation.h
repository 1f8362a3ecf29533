/*
 * Declares a read-only interface with no data of its own: each getter hands one value out through
 * a pointer and reports by HRESULT whether it could. An implementation has to convert to the
 * file's units before it answers.
 */
#pragma once
// One broadcast ephemeris record as the writer reads it, in the units of the RINEX 2.10
// navigation message. The ephemeris filter's adapters implement it.

#include "Components/Brevin/rinex/StatusCodes.h"

#include <cstdint>

class INavigation {
 public:
  virtual ~INavigation() = default;
  virtual HRESULT get_Prn(std::int32_t* prn) = 0;
  virtual HRESULT get_Toe(std::uint32_t* secondsOfWeek) = 0;
  virtual HRESULT get_SecondTime(std::uint32_t* secondsOfWeek) = 0;
  // In metres as RINEX has it, not the accuracy index that the satellite broadcasts.
  virtual HRESULT get_SvAccuracy(double* accuracy) = 0;
  virtual HRESULT get_SvHealth(std::int32_t* health) = 0;
  virtual HRESULT get_GpsWeek(std::int32_t* week) = 0;
  virtual HRESULT get_CodesOnL2(std::int32_t* codes) = 0;
  virtual HRESULT get_L2PDataFlag(std::int32_t* flag) = 0;
  virtual HRESULT get_Iodc(std::int32_t* iodc) = 0;
  virtual HRESULT get_Iode(std::int32_t* iode) = 0;
  virtual HRESULT get_Tgd(double* tgd) = 0;
  // RINEX angles are in radians and their rates in radians per second, while the broadcast message
  // counts in semicircles, so raw values need a factor of pi.
  virtual HRESULT get_M0(double* m0) = 0;
  virtual HRESULT get_DeltaN(double* deltaN) = 0;
  virtual HRESULT get_Eccentricity(double* e) = 0;
  // The square root itself, in root metres; it is not squared for the file.
  virtual HRESULT get_SqrtA(double* sqrtA) = 0;
  virtual HRESULT get_Omega0(double* omega0) = 0;
  virtual HRESULT get_I0(double* i0) = 0;
  virtual HRESULT get_Omega(double* omega) = 0;
  virtual HRESULT get_OmegaDot(double* omegaDot) = 0;
  virtual HRESULT get_Idot(double* idot) = 0;
  virtual HRESULT get_Cuc(double* cuc) = 0;
  virtual HRESULT get_Cus(double* cus) = 0;
  virtual HRESULT get_Crc(double* crc) = 0;
  virtual HRESULT get_Crs(double* crs) = 0;
  virtual HRESULT get_Cic(double* cic) = 0;
  virtual HRESULT get_Cis(double* cis) = 0;
  virtual HRESULT get_ClockBias(double* bias) = 0;
  virtual HRESULT get_ClockDrift(double* drift) = 0;
  virtual HRESULT get_ClockDriftRate(double* driftRate) = 0;
};
