/*
 * Stores the optional navigation header values, with NaN marking an unset double and -1 an unset
 * integer. Clear writes these markers, the setters overwrite them, and the getters copy out what
 * is stored and return E_FAIL while a marker is among it. Save and Load move the same fields to
 * and from fixed byte offsets, markers included, so both must change together.
 */
#include "Components/Brevin/rinex/NavigationOptionalData.h"

#include "Components/Basics/LittleEndian.h"

#include <cmath>
#include <limits>

namespace le = basics::le;

namespace {

constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

// The outputs are written before the NaN test, so on E_FAIL the caller's variables have already
// been overwritten, possibly with NaN. One NaN among the four fails the whole group.
HRESULT copyFour(const std::array<double, 4>& values, double* v0, double* v1, double* v2, double* v3) {
  if (!v0 || !v1 || !v2 || !v3) return E_POINTER;
  *v0 = values[0];
  *v1 = values[1];
  *v2 = values[2];
  *v3 = values[3];
  for (double value : values) {
    if (std::isnan(value)) return E_FAIL;
  }
  return S_OK;
}

}  // namespace

// Clear replaces the zeros of the member initializers, which the getters would otherwise report as
// real parameters.
CNavigationOptionalData::CNavigationOptionalData() { Clear(); }

HRESULT CNavigationOptionalData::get_IonAlpha(double* a0, double* a1, double* a2, double* a3) {
  return copyFour(ionAlpha_, a0, a1, a2, a3);
}

HRESULT CNavigationOptionalData::get_IonBeta(double* b0, double* b1, double* b2, double* b3) {
  return copyFour(ionBeta_, b0, b1, b2, b3);
}

HRESULT CNavigationOptionalData::get_DeltaUtc(double* a0, double* a1, std::int32_t* t, std::int32_t* w) {
  if (!a0 || !a1 || !t || !w) return E_POINTER;
  *a0 = a0_;
  *a1 = a1_;
  *t = t_;
  *w = w_;
  // The four values count only as a set: a single marker among them fails the call, after the
  // outputs were filled.
  if (std::isnan(a0_) || std::isnan(a1_) || t_ == -1 || w_ == -1) return E_FAIL;
  return S_OK;
}

HRESULT CNavigationOptionalData::get_LeapSeconds(std::int32_t* leapSeconds) {
  if (!leapSeconds) return E_POINTER;
  *leapSeconds = leapSeconds_;
  // Zero is a valid count; every negative number reads as unset.
  return leapSeconds_ < 0 ? E_FAIL : S_OK;
}

HRESULT CNavigationOptionalData::put_IonAlpha(double a0, double a1, double a2, double a3) {
  ionAlpha_ = {a0, a1, a2, a3};
  return S_OK;
}

HRESULT CNavigationOptionalData::put_IonBeta(double b0, double b1, double b2, double b3) {
  ionBeta_ = {b0, b1, b2, b3};
  return S_OK;
}

HRESULT CNavigationOptionalData::put_DeltaUtc(double a0, double a1, std::int32_t t, std::int32_t w) {
  a0_ = a0;
  a1_ = a1;
  t_ = t;
  w_ = w;
  return S_OK;
}

HRESULT CNavigationOptionalData::put_LeapSeconds(std::int32_t leapSeconds) {
  leapSeconds_ = leapSeconds;
  return S_OK;
}

void CNavigationOptionalData::Clear() {
  ionAlpha_.fill(kUnset);
  ionBeta_.fill(kUnset);
  a0_ = kUnset;
  a1_ = kUnset;
  t_ = -1;
  w_ = -1;
  leapSeconds_ = -1;
}

// The buffer must hold kImageSize bytes, as only null is checked.
int CNavigationOptionalData::Save(unsigned char* buffer) const {
  if (!buffer) return 0;
  for (int i = 0; i < 4; ++i) le::putDouble(buffer + 8 * i, ionAlpha_[i]);
  // The second group follows the first four doubles: i = 3 writes at 32 + 24 = 56 and ends at 64,
  // where a0_ begins.
  for (int i = 0; i < 4; ++i) le::putDouble(buffer + 32 + 8 * i, ionBeta_[i]);
  le::putDouble(buffer + 64, a0_);
  le::putDouble(buffer + 72, a1_);
  le::putI32(buffer + 80, t_);
  le::putI32(buffer + 84, w_);
  le::putI32(buffer + 88, leapSeconds_);
  return 1;
}

// Replaces every field without checking the values; unset ones show up later, when a getter meets
// their marker.
int CNavigationOptionalData::Load(const unsigned char* buffer) {
  if (!buffer) return 0;
  for (int i = 0; i < 4; ++i) ionAlpha_[i] = le::getDouble(buffer + 8 * i);
  for (int i = 0; i < 4; ++i) ionBeta_[i] = le::getDouble(buffer + 32 + 8 * i);
  a0_ = le::getDouble(buffer + 64);
  a1_ = le::getDouble(buffer + 72);
  t_ = le::getI32(buffer + 80);
  w_ = le::getI32(buffer + 84);
  leapSeconds_ = le::getI32(buffer + 88);
  return 1;
}
