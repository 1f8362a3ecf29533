/*
 * Keeps a site's receiver, antenna, wavelength, satellite system and observation type data as
 * plain values. The setters store values and the getters copy them out, testing pointer arguments
 * before writing. The antenna offsets and the wavelength factors start as marker values, so their
 * getters fail until usable ones are put.
 */
#include "Components/Brevin/rinex/GPSSite.h"

#include <cmath>
#include <iterator>
#include <limits>

// NaN in the height marks the whole antenna delta as not set, since east and north start at a
// plausible 0.0.
CGPSSite::CGPSSite() : height_(std::numeric_limits<double>::quiet_NaN()) {}

HRESULT CGPSSite::get_ReceiverId(CString& id) { id = receiverId_; return S_OK; }
HRESULT CGPSSite::get_ReceiverType(CString& type) { type = receiverType_; return S_OK; }
HRESULT CGPSSite::get_ReceiverVersion(CString& version) { version = receiverVersion_; return S_OK; }
HRESULT CGPSSite::get_AntennaType(CString& type) { type = antennaType_; return S_OK; }
HRESULT CGPSSite::get_AntennaId(CString& id) { id = antennaId_; return S_OK; }

HRESULT CGPSSite::get_AntennaDelta(double* east, double* north, double* height) {
  if (!east || !north || !height) return E_POINTER;
  // Only the height is tested, and a failing call leaves all three outputs untouched.
  if (std::isnan(height_)) return E_FAIL;
  *east = east_;
  *north = north_;
  *height = height_;
  return S_OK;
}

HRESULT CGPSSite::get_WaveLengthFactor(std::int32_t* l1, std::int32_t* l2) {
  if (!l1 || !l2) return E_POINTER;
  // One factor at -1 is enough to make the pair unavailable: after a put of (1, -1) this fails.
  if (waveLengthFactorL1_ == -1 || waveLengthFactorL2_ == -1) return E_FAIL;
  *l1 = waveLengthFactorL1_;
  *l2 = waveLengthFactorL2_;
  return S_OK;
}

HRESULT CGPSSite::get_ObservTypeCount(std::int32_t* count) {
  if (!count) return E_POINTER;
  *count = static_cast<std::int32_t>(types_.size());
  return S_OK;
}

HRESULT CGPSSite::get_ObservType(std::int32_t index, ObservationType* type) {
  if (!type) return E_POINTER;
  // The index counts through the set in ascending enum value: with the values 2 and 5 stored,
  // index 1 gives 5. Adding a smaller type later shifts the positions after it.
  if (index < 0 || index >= static_cast<std::int32_t>(types_.size())) return E_INVALIDARG;
  *type = *std::next(types_.begin(), index);
  return S_OK;
}

HRESULT CGPSSite::get_SatelliteSystem(SatelliteSystemType* system) {
  if (!system) return E_POINTER;
  *system = system_;
  return S_OK;
}

HRESULT CGPSSite::put_ReceiverId(const CString& id) { receiverId_ = id; return S_OK; }
HRESULT CGPSSite::put_ReceiverType(const CString& type) { receiverType_ = type; return S_OK; }
HRESULT CGPSSite::put_ReceiverVersion(const CString& version) { receiverVersion_ = version; return S_OK; }
HRESULT CGPSSite::put_AntennaType(const CString& type) { antennaType_ = type; return S_OK; }
HRESULT CGPSSite::put_AntennaId(const CString& id) { antennaId_ = id; return S_OK; }

HRESULT CGPSSite::put_AntennaDelta(double east, double north, double height) {
  east_ = east;
  north_ = north;
  height_ = height;
  return S_OK;
}

HRESULT CGPSSite::put_WaveLengthFactor(std::int32_t l1, std::int32_t l2) {
  waveLengthFactorL1_ = l1;
  waveLengthFactorL2_ = l2;
  return S_OK;
}

HRESULT CGPSSite::put_SatelliteSystem(SatelliteSystemType system) {
  system_ = system;
  return S_OK;
}

HRESULT CGPSSite::AddObservType(ObservationType type) {
  if (!isObservationType(type)) return E_INVALIDARG;
  // Adding a type a second time changes nothing and still succeeds.
  types_.insert(type);
  return S_OK;
}
