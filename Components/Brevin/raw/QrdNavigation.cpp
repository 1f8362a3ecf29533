/*
 * Presents a raw ephemeris record through the navigation interface without copying it. Each getter
 * checks its output pointer, reads a fixed place in the borrowed image and widens the value to the
 * interface's type. The generations differ here only in where the satellite number sits, which the
 * derived classes pass to the constructor. A field past the end of the image reads as 0 and still
 * returns S_OK, so the record's length has to be checked elsewhere.
 */
#include "Components/Brevin/raw/QrdNavigation.h"

#include <algorithm>
#include <array>

namespace {

// Byte places of the ephemeris record's fields (the same in both generations).
enum Field : std::size_t {
  // The fields are packed without alignment padding. The gap to the next offset shows the width:
  // kM0 at 29 is followed by kDeltaN at 37, so it has 8 bytes and is read with wide, while kDeltaN
  // has 4 and is read with single.
  kHealth = 7, kWeek = 9, kUra = 11, kCodesOnL2 = 19, kL2PFlag = 21, kIodc = 23, kTgd = 25, kM0 = 29,
  kDeltaN = 37, kEccentricity = 41, kSqrtA = 49, kOmega0 = 57, kI0 = 65, kOmega = 73, kOmegaDot = 81,
  kIdot = 85, kCuc = 89, kCus = 93, kCrc = 97, kCrs = 101, kCic = 105, kCis = 109, kToe = 113,
  kSecondTime = 117, kAf0 = 121, kAf1 = 125, kAf2 = 129
};

constexpr std::array<double, 16> kUraMetres = {2.0,  2.8,   4.0,   5.7,   8.0,    11.3,   16.0,   32.0,
                                               64.0, 128.0, 256.0, 512.0, 1024.0, 2048.0, 4096.0, 32767.0};

}  // namespace

// Clamping keeps the lookup inside the table: index 3 gives 5.7 and index 20 gives 32767.
double UraIndexToMetres(std::uint16_t index) { return kUraMetres[std::min<std::size_t>(index, 15)]; }

std::uint16_t CQrdNavigationBase::Week() const { return record_.u16(kWeek); }
std::uint32_t CQrdNavigationBase::Toe() const { return record_.u32(kToe); }
std::uint16_t CQrdNavigationBase::Health() const { return record_.u16(kHealth); }

// Reads a 4-byte float; widening it to double adds no precision.
HRESULT CQrdNavigationBase::single(double* out, std::size_t at) const {
  if (!out) return E_POINTER;
  *out = static_cast<double>(record_.f32(at));
  return S_OK;
}

HRESULT CQrdNavigationBase::wide(double* out, std::size_t at) const {
  if (!out) return E_POINTER;
  *out = record_.f64(at);
  return S_OK;
}

// The 16-bit value is unsigned, so the result lies between 0 and 65535 and is never negative.
HRESULT CQrdNavigationBase::word(std::int32_t* out, std::size_t at) const {
  if (!out) return E_POINTER;
  *out = record_.u16(at);
  return S_OK;
}

HRESULT CQrdNavigationBase::get_Prn(std::int32_t* prn) {
  if (!prn) return E_POINTER;
  *prn = Satellite();
  return S_OK;
}

HRESULT CQrdNavigationBase::get_Toe(std::uint32_t* secondsOfWeek) {
  if (!secondsOfWeek) return E_POINTER;
  *secondsOfWeek = Toe();
  return S_OK;
}

HRESULT CQrdNavigationBase::get_SecondTime(std::uint32_t* secondsOfWeek) {
  if (!secondsOfWeek) return E_POINTER;
  *secondsOfWeek = record_.u32(kSecondTime);
  return S_OK;
}

// Returns metres, not the index stored in the record.
HRESULT CQrdNavigationBase::get_SvAccuracy(double* accuracy) {
  if (!accuracy) return E_POINTER;
  *accuracy = UraIndexToMetres(record_.u16(kUra));
  return S_OK;
}

HRESULT CQrdNavigationBase::get_SvHealth(std::int32_t* health) { return word(health, kHealth); }
HRESULT CQrdNavigationBase::get_GpsWeek(std::int32_t* week) { return word(week, kWeek); }
HRESULT CQrdNavigationBase::get_CodesOnL2(std::int32_t* codes) { return word(codes, kCodesOnL2); }
HRESULT CQrdNavigationBase::get_L2PDataFlag(std::int32_t* flag) { return word(flag, kL2PFlag); }

// Keeps the low 10 bits of the word. With 0x2A5 stored, this gives 677 and get_Iode gives 165.
HRESULT CQrdNavigationBase::get_Iodc(std::int32_t* iodc) {
  if (!iodc) return E_POINTER;
  *iodc = record_.u16(kIodc) & 0x3FF;
  return S_OK;
}

// Taken from the low 8 bits of the IODC word, which GPS defines to match the IODE.
HRESULT CQrdNavigationBase::get_Iode(std::int32_t* iode) {
  if (!iode) return E_POINTER;
  *iode = record_.u16(kIodc) & 0xFF;
  return S_OK;
}

HRESULT CQrdNavigationBase::get_Tgd(double* tgd) { return single(tgd, kTgd); }
HRESULT CQrdNavigationBase::get_M0(double* m0) { return wide(m0, kM0); }
HRESULT CQrdNavigationBase::get_DeltaN(double* deltaN) { return single(deltaN, kDeltaN); }
HRESULT CQrdNavigationBase::get_Eccentricity(double* e) { return wide(e, kEccentricity); }
HRESULT CQrdNavigationBase::get_SqrtA(double* sqrtA) { return wide(sqrtA, kSqrtA); }
HRESULT CQrdNavigationBase::get_Omega0(double* omega0) { return wide(omega0, kOmega0); }
HRESULT CQrdNavigationBase::get_I0(double* i0) { return wide(i0, kI0); }
HRESULT CQrdNavigationBase::get_Omega(double* omega) { return wide(omega, kOmega); }
HRESULT CQrdNavigationBase::get_OmegaDot(double* omegaDot) { return single(omegaDot, kOmegaDot); }
HRESULT CQrdNavigationBase::get_Idot(double* idot) { return single(idot, kIdot); }
HRESULT CQrdNavigationBase::get_Cuc(double* cuc) { return single(cuc, kCuc); }
HRESULT CQrdNavigationBase::get_Cus(double* cus) { return single(cus, kCus); }
HRESULT CQrdNavigationBase::get_Crc(double* crc) { return single(crc, kCrc); }
HRESULT CQrdNavigationBase::get_Crs(double* crs) { return single(crs, kCrs); }
HRESULT CQrdNavigationBase::get_Cic(double* cic) { return single(cic, kCic); }
HRESULT CQrdNavigationBase::get_Cis(double* cis) { return single(cis, kCis); }
HRESULT CQrdNavigationBase::get_ClockBias(double* bias) { return single(bias, kAf0); }
HRESULT CQrdNavigationBase::get_ClockDrift(double* drift) { return single(drift, kAf1); }
HRESULT CQrdNavigationBase::get_ClockDriftRate(double* driftRate) { return single(driftRate, kAf2); }
