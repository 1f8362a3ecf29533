#pragma once
// One raw broadcast ephemeris record (either generation) seen as the RINEX model's
// navigation record. The adapter only lends the record: it lives while the record handler runs.

#include "Components/Brevin/raw/QrdImage.h"
#include "Components/Brevin/rinex/Navigation.h"

// SV accuracy in metres of a user range accuracy index; indices above 15 count as 15.
double UraIndexToMetres(std::uint16_t index);

class CQrdNavigationBase : public INavigation {
 public:
  HRESULT get_Prn(std::int32_t* prn) override;
  HRESULT get_Toe(std::uint32_t* secondsOfWeek) override;
  HRESULT get_SecondTime(std::uint32_t* secondsOfWeek) override;
  HRESULT get_SvAccuracy(double* accuracy) override;
  HRESULT get_SvHealth(std::int32_t* health) override;
  HRESULT get_GpsWeek(std::int32_t* week) override;
  HRESULT get_CodesOnL2(std::int32_t* codes) override;
  HRESULT get_L2PDataFlag(std::int32_t* flag) override;
  HRESULT get_Iodc(std::int32_t* iodc) override;
  HRESULT get_Iode(std::int32_t* iode) override;
  HRESULT get_Tgd(double* tgd) override;
  HRESULT get_M0(double* m0) override;
  HRESULT get_DeltaN(double* deltaN) override;
  HRESULT get_Eccentricity(double* e) override;
  HRESULT get_SqrtA(double* sqrtA) override;
  HRESULT get_Omega0(double* omega0) override;
  HRESULT get_I0(double* i0) override;
  HRESULT get_Omega(double* omega) override;
  HRESULT get_OmegaDot(double* omegaDot) override;
  HRESULT get_Idot(double* idot) override;
  HRESULT get_Cuc(double* cuc) override;
  HRESULT get_Cus(double* cus) override;
  HRESULT get_Crc(double* crc) override;
  HRESULT get_Crs(double* crs) override;
  HRESULT get_Cic(double* cic) override;
  HRESULT get_Cis(double* cis) override;
  HRESULT get_ClockBias(double* bias) override;
  HRESULT get_ClockDrift(double* drift) override;
  HRESULT get_ClockDriftRate(double* driftRate) override;

  // The fields the filter keys an ephemeris by.
  std::uint8_t Satellite() const { return record_.u8(prnOffset_); }
  std::uint16_t Week() const;
  std::uint32_t Toe() const;
  std::uint16_t Health() const;

 protected:
  CQrdNavigationBase(const QrdImage& record, std::size_t prnOffset) : record_(record), prnOffset_(prnOffset) {}

 private:
  HRESULT single(double* out, std::size_t at) const;
  HRESULT wide(double* out, std::size_t at) const;
  HRESULT word(std::int32_t* out, std::size_t at) const;

  const QrdImage& record_;
  std::size_t prnOffset_;
};

// Older generation (record type 15): the satellite at byte 5.
class CQrdNavigation : public CQrdNavigationBase {
 public:
  explicit CQrdNavigation(const QrdImage& record) : CQrdNavigationBase(record, 5) {}
};

// Newer generation (record type 115): the satellite at byte 6.
class CQrd4Navigation : public CQrdNavigationBase {
 public:
  explicit CQrd4Navigation(const QrdImage& record) : CQrdNavigationBase(record, 6) {}
};
