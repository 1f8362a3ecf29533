/*
 * Keeps bias and RMS in two parallel arrays indexed by PRN, which the setters fill and the getters
 * expose without copying.
 */
#include "Components/Brevin/qc/DcbDataContainer.h"

#include <algorithm>
#include <limits>

CDcbDataContainer::CDcbDataContainer() : validFrom_(2000, 1, 1, 0, 0, 0.0), validUntil_(2000, 1, 1, 0, 0, 0.0) {
  // NaN marks "no value", because 0 would be a possible bias.
  std::fill(std::begin(biases_), std::end(biases_), std::numeric_limits<float>::quiet_NaN());
  std::fill(std::begin(rms_), std::end(rms_), std::numeric_limits<float>::quiet_NaN());
}

std::int32_t CDcbDataContainer::GetSystemType(std::int32_t* type) {
  if (type) *type = systemType_;
  return 0;
}

// The pointer leads into this object: it is valid only as long as the container, and writing
// through it changes the stored values.
std::int32_t CDcbDataContainer::GetBiases(float** values, std::int32_t* count) {
  if (!values) return 1;
  *values = biases_;
  if (count) *count = kValueCount;
  return 0;
}

std::int32_t CDcbDataContainer::GetBiasRms(float** values, std::int32_t* count) {
  if (!values) return 1;
  *values = rms_;
  if (count) *count = kValueCount;
  return 0;
}

std::int32_t CDcbDataContainer::GetValidity(CGPSTime& start, CGPSTime& end) {
  start = validFrom_;
  end = validUntil_;
  return 0;
}

void CDcbDataContainer::SetValue(std::int32_t prn, float bias, float rms) {
  // Only 1 to 32 are stored, so index 0 stays NaN.
  if (prn < 1 || prn >= kValueCount) return;
  biases_[prn] = bias;
  rms_[prn] = rms;
}

void CDcbDataContainer::SetValidity(const CGPSTime& start, const CGPSTime& end) {
  validFrom_ = start;
  validUntil_ = end;
}
