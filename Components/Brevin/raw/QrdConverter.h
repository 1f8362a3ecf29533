#pragma once
// The raw-format settings base of the raw-data converters: the requested observation types.
// The text setters are left to the converters that use them.

#include "Components/Brevin/raw/ConverterInterfaces.h"

#include <set>

class CQrdConverter : public IQrdConverter {
 public:
  CQrdConverter() = default;
  CQrdConverter(const CQrdConverter&) = default;
  CQrdConverter& operator=(const CQrdConverter&) = default;
  ~CQrdConverter() override = default;

  HRESULT put_AntennaName(const CString& text) override;
  HRESULT put_AntennaSerialNumber(const CString& text) override;
  HRESULT put_AgencyName(const CString& text) override;
  HRESULT put_Observer(const CString& text) override;
  HRESULT put_RunBy(const CString& text) override;
  // Inserts the value (no range check); a value already present changes nothing.
  HRESULT AddObservationType(ObservationType type) override;

  const std::set<ObservationType>& ObservationTypes() const { return observationTypes_; }

 protected:
  // With onlyIfEmpty nonzero and a set that is not empty, nothing; else all 13 types.
  void SetDefaultObservationType(int onlyIfEmpty);

 private:
  std::set<ObservationType> observationTypes_;
};
