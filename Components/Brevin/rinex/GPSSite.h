/*
 * Splits a site into a reading side and a filling side: code that holds an IGPSSite can only query
 * it, while the owner of a CGPSSite also has the setters. Results come back through references or
 * pointers, and the HRESULT tells whether they were filled. The fields are held by value, so the
 * defaulted copy takes a site as it stands, unset markers included.
 */
#pragma once
// Receiver, antenna, wavelength factors, satellite system and observation types of a site.

#include "Components/Basics/WinTypes.h"
#include "Components/Brevin/rinex/ObservationTypes.h"
#include "Components/Brevin/rinex/StatusCodes.h"

#include <cstdint>
#include <set>

class IGPSSite {
 public:
  virtual ~IGPSSite() = default;
  virtual HRESULT get_ReceiverId(CString& id) = 0;
  virtual HRESULT get_ReceiverType(CString& type) = 0;
  virtual HRESULT get_ReceiverVersion(CString& version) = 0;
  virtual HRESULT get_AntennaType(CString& type) = 0;
  virtual HRESULT get_AntennaId(CString& id) = 0;
  virtual HRESULT get_AntennaDelta(double* east, double* north, double* height) = 0;
  virtual HRESULT get_WaveLengthFactor(std::int32_t* l1, std::int32_t* l2) = 0;
  virtual HRESULT get_ObservTypeCount(std::int32_t* count) = 0;
  virtual HRESULT get_ObservType(std::int32_t index, ObservationType* type) = 0;
  virtual HRESULT get_SatelliteSystem(SatelliteSystemType* system) = 0;
};

class CGPSSite : public IGPSSite {
 public:
  CGPSSite();
  CGPSSite(const CGPSSite&) = default;
  CGPSSite& operator=(const CGPSSite&) = default;
  ~CGPSSite() override = default;

  HRESULT get_ReceiverId(CString& id) override;
  HRESULT get_ReceiverType(CString& type) override;
  HRESULT get_ReceiverVersion(CString& version) override;
  HRESULT get_AntennaType(CString& type) override;
  HRESULT get_AntennaId(CString& id) override;
  HRESULT get_AntennaDelta(double* east, double* north, double* height) override;
  HRESULT get_WaveLengthFactor(std::int32_t* l1, std::int32_t* l2) override;
  HRESULT get_ObservTypeCount(std::int32_t* count) override;
  HRESULT get_ObservType(std::int32_t index, ObservationType* type) override;
  HRESULT get_SatelliteSystem(SatelliteSystemType* system) override;

  HRESULT put_ReceiverId(const CString& id);
  HRESULT put_ReceiverType(const CString& type);
  HRESULT put_ReceiverVersion(const CString& version);
  HRESULT put_AntennaType(const CString& type);
  HRESULT put_AntennaId(const CString& id);
  HRESULT put_AntennaDelta(double east, double north, double height);
  HRESULT put_WaveLengthFactor(std::int32_t l1, std::int32_t l2);
  HRESULT put_SatelliteSystem(SatelliteSystemType system);
  HRESULT AddObservType(ObservationType type);

 private:
  CString receiverId_;
  CString receiverType_;
  CString receiverVersion_;
  CString antennaType_;
  CString antennaId_;
  double east_ = 0.0;
  double north_ = 0.0;
  // Has no initializer because the constructor sets it to NaN; another constructor would have to
  // do the same, or get_AntennaDelta would test an indeterminate value.
  double height_;
  // -1 stands for "not set" in both factors, so it can't be used as a real factor.
  std::int32_t waveLengthFactorL1_ = -1;
  std::int32_t waveLengthFactorL2_ = -1;
  // Unlike the delta and the factors, the system has a usable default, so get_SatelliteSystem
  // succeeds without a put.
  SatelliteSystemType system_ = SystemGps;
  // The ordering gives get_ObservType a stable index that does not depend on the order of adding.
  std::set<ObservationType> types_;
};
