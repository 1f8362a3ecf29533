#pragma once
// The quality-control converter of the older raw generation: the driver with its own reader,
// and the reader's record sink that feeds the engine (observation epochs, ephemerides,
// almanacs), passes tracks on and takes the receiver, site, observer and diagnostic values;
// it builds the report's raw-file and sensor condition sections.

#include "Components/Brevin/qc/Qrd2QCBase.h"
#include "Components/Brevin/raw/QrdRead.h"
#include "Components/Brevin/raw/QrdReadSink.h"

class CQrd2QC : public CQrd2QCBase, public IQrdReadSink {
 public:
  static constexpr std::size_t kDiagnosticBytes = 28;

  CQrd2QC();
  // A copy reads with a reader of its own.
  CQrd2QC(const CQrd2QC& other);
  CQrd2QC& operator=(const CQrd2QC& other);
  ~CQrd2QC() override = default;

  int GetReportSensorCondition(CString& text) override;
  int GetReportQrdCondition(CString& text) override;

  int OnReadProjectRecord(const NavraC::_PROJECT& record) override;
  int OnReadSystemRecord(const NavraC::_ssSYSTEM& record) override;
  int OnReadDiagnosticRecord(const NavraC::_DIAGNOSTIC& record) override;
  int OnReadEphemerisRecord(const NavraC::_EPHEMERIS& record) override;
  int OnReadObsCompRecord(const NavraC::_OBSERVATION_COMP& record) override;
  int OnReadObsFullRecord(const NavraC::_OBSERVATION_FULL& record) override;
  int OnReadAlmanacRecord(const NavraC::_ALMANAC& record) override;

 protected:
  // A fresh reader and no diagnostic copy.
  void RenewReader() override;
  void AlmanacQrd2Pqx(const NavraC::_ALMANAC& record, PQX_ALMANACHEPHEMERIS& almanac);

 private:
  QrdImage diagnostic_{kDiagnosticBytes};
  CQrdRead qrdReader_{this, 1};
};
