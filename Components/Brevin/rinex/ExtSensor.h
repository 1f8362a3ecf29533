/*
 * Splits each object into an interface that can only be read and a class that also fills it. The
 * put_ methods and AddType are not virtual and belong to the classes alone, so code holding an
 * IExtSensor or IExtSensorMeas cannot change the data through it.
 */
#pragma once
// An external sensor (meteorological or tilt): model, type text, the measurement types it
// delivers with their accuracies, and the type whose position the header reports.

#include "Components/Basics/WinTypes.h"
#include "Components/Brevin/rinex/ObservationTypes.h"
#include "Components/Brevin/rinex/StatusCodes.h"

#include <cstdint>
#include <map>

class IExtSensor {
 public:
  // Virtual, so that deleting through the interface pointer also destroys the strings and map of
  // the derived class.
  virtual ~IExtSensor() = default;
  virtual HRESULT get_Model(CString& model) = 0;
  virtual HRESULT get_TypeInfo(CString& typeInfo) = 0;
  virtual HRESULT get_Accuracy(std::int32_t type, double* accuracy) = 0;
  virtual HRESULT get_TypeCount(std::int32_t* count) = 0;
  virtual HRESULT get_Type(std::int32_t index, std::int32_t* type) = 0;
  virtual HRESULT get_PositionType(std::int32_t* type) = 0;
};

class CExtSensor : public IExtSensor {
 public:
  CExtSensor() = default;
  CExtSensor(const CExtSensor&) = default;
  CExtSensor& operator=(const CExtSensor&) = default;
  ~CExtSensor() override = default;

  HRESULT get_Model(CString& model) override;
  HRESULT get_TypeInfo(CString& typeInfo) override;
  HRESULT get_Accuracy(std::int32_t type, double* accuracy) override;
  HRESULT get_TypeCount(std::int32_t* count) override;
  HRESULT get_Type(std::int32_t index, std::int32_t* type) override;
  HRESULT get_PositionType(std::int32_t* type) override;

  HRESULT put_Model(const CString& model);
  HRESULT put_TypeInfo(const CString& typeInfo);
  // Stored unchecked: the type need not be valid or among those given to AddType.
  HRESULT put_PositionType(std::int32_t type);
  // A type already present keeps its first accuracy; a null accuracy is stored as NaN.
  HRESULT AddType(std::int32_t type, const double* accuracy);

 private:
  // -1 until put_PositionType is called, the same number get_Type hands out for a bad index.
  std::int32_t positionType_ = -1;
  CString model_;
  CString typeInfo_;
  // The key order decides what index get_Type gives each type; NaN marks an unknown accuracy.
  std::map<std::int32_t, double> accuracies_;
};

class IExtSensorMeas {
 public:
  virtual ~IExtSensorMeas() = default;
  virtual HRESULT get_Time(std::uint32_t* week, std::uint32_t* milliseconds) = 0;
  virtual HRESULT get_Measurement(std::int32_t type, double* value) = 0;
};

class CExtSensorMeas : public IExtSensorMeas {
 public:
  CExtSensorMeas() = default;
  CExtSensorMeas(const CExtSensorMeas&) = default;
  CExtSensorMeas& operator=(const CExtSensorMeas&) = default;
  ~CExtSensorMeas() override = default;

  HRESULT get_Time(std::uint32_t* week, std::uint32_t* milliseconds) override;
  HRESULT get_Measurement(std::int32_t type, double* value) override;

  HRESULT put_Time(std::uint32_t week, std::uint32_t milliseconds);
  HRESULT put_Measurement(std::int32_t type, double value);

 private:
  // Week and milliseconds are set together by put_Time without a range check, and both read as 0
  // before that.
  std::uint32_t week_ = 0;
  std::uint32_t milliseconds_ = 0;
  // Holds only types that were put, so a missing key means no measurement rather than zero.
  std::map<std::int32_t, double> values_;
};
