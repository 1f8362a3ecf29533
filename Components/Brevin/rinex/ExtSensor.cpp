/*
 * Stores a sensor's description and one set of timed measurements, both keyed by type number.
 * Getters report through status codes: E_POINTER for a null output, E_INVALIDARG for a number
 * isSensorType rejects, and S_FALSE for a valid type without a value.
 */
#include "Components/Brevin/rinex/ExtSensor.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <new>

HRESULT CExtSensor::get_Model(CString& model) { model = model_; return S_OK; }
HRESULT CExtSensor::get_TypeInfo(CString& typeInfo) { typeInfo = typeInfo_; return S_OK; }

HRESULT CExtSensor::get_Accuracy(std::int32_t type, double* accuracy) {
  if (!accuracy) return E_POINTER;
  *accuracy = std::numeric_limits<double>::quiet_NaN();
  if (!isSensorType(type)) return E_INVALIDARG;
  const auto found = accuracies_.find(type);
  // A type added without an accuracy is stored as NaN and answers just like a type never added;
  // get_TypeCount still counts it.
  if (found == accuracies_.end() || std::isnan(found->second)) return S_FALSE;
  *accuracy = found->second;
  return S_OK;
}

HRESULT CExtSensor::get_TypeCount(std::int32_t* count) {
  if (!count) return E_POINTER;
  *count = static_cast<std::int32_t>(accuracies_.size());
  return S_OK;
}

HRESULT CExtSensor::get_Type(std::int32_t index, std::int32_t* type) {
  if (!type) return E_POINTER;
  *type = -1;
  // Positions follow the map's ascending type numbers, not the order of the AddType calls, so
  // adding a type can shift the index of others. Too large an index and a negative one give
  // different codes.
  if (index >= static_cast<std::int32_t>(accuracies_.size())) return E_INVALIDARG;
  if (index < 0) return E_FAIL;
  *type = std::next(accuracies_.begin(), index)->first;
  return S_OK;
}

HRESULT CExtSensor::get_PositionType(std::int32_t* type) {
  if (!type) return E_POINTER;
  *type = positionType_;
  return S_OK;
}

HRESULT CExtSensor::put_Model(const CString& model) { model_ = model; return S_OK; }
HRESULT CExtSensor::put_TypeInfo(const CString& typeInfo) { typeInfo_ = typeInfo; return S_OK; }
HRESULT CExtSensor::put_PositionType(std::int32_t type) { positionType_ = type; return S_OK; }

HRESULT CExtSensor::AddType(std::int32_t type, const double* accuracy) {
  if (!isSensorType(type)) return E_INVALIDARG;
  try {
    accuracies_.emplace(type, accuracy ? *accuracy : std::numeric_limits<double>::quiet_NaN());
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT CExtSensorMeas::get_Time(std::uint32_t* week, std::uint32_t* milliseconds) {
  if (!week || !milliseconds) return E_POINTER;
  *week = week_;
  *milliseconds = milliseconds_;
  return S_OK;
}

HRESULT CExtSensorMeas::get_Measurement(std::int32_t type, double* value) {
  if (!value) return E_POINTER;
  if (!isSensorType(type)) return E_INVALIDARG;
  const auto found = values_.find(type);
  // The output is left as it was here, so callers must look at the result before using it.
  if (found == values_.end()) return S_FALSE;
  *value = found->second;
  return S_OK;
}

HRESULT CExtSensorMeas::put_Time(std::uint32_t week, std::uint32_t milliseconds) {
  week_ = week;
  milliseconds_ = milliseconds;
  return S_OK;
}

HRESULT CExtSensorMeas::put_Measurement(std::int32_t type, double value) {
  if (!isSensorType(type)) return E_INVALIDARG;
  // A repeated type overwrites the earlier value, whereas AddType keeps the first accuracy.
  values_[type] = value;
  return S_OK;
}
