#pragma once
// The quality-control converter of the newer raw generation: the driver with its own reader,
// and the reader's record sink (texts of the newer records are wide and arrive in code page 936).

#include "Components/Brevin/qc/Qrd2QCBase.h"
#include "Components/Brevin/raw/Qrd4Read.h"
#include "Components/Brevin/raw/Qrd4ReadSink.h"

class CQrd42QC : public CQrd2QCBase, public IQrd4ReadSink {
 public:
  static constexpr std::size_t kDiagnosticBytes = 29;

  CQrd42QC();
  // A copy reads with a reader of its own.
  CQrd42QC(const CQrd42QC& other);
  CQrd42QC& operator=(const CQrd42QC& other);
  ~CQrd42QC() override = default;

  int GetReportSensorCondition(CString& text) override;
  int GetReportQrdCondition(CString& text) override;

  int OnReadJobRecord(const NavraG::_JOB& record) override;
  int OnReadSystemRecord(const NavraG::_ssSYSTEM& record) override;
  int OnReadDiagnosticRecord(const NavraG::_DIAGNOSTIC& record) override;
  int OnReadEphemerisRecord(const NavraG::_EPHEMERIS& record) override;
  int OnReadObservationRecord(const NavraG::_OBSERVATION& record) override;
  int OnReadAlmanacRecord(const NavraG::_ALMANAC& record) override;

 protected:
  // A fresh reader and no diagnostic copy.
  void RenewReader() override;
  void AlmanacQrd2Pqx(const NavraG::_ALMANAC& record, PQX_ALMANACHEPHEMERIS& almanac);

 private:
  QrdImage diagnostic_{kDiagnosticBytes};
  CQrd4Read qrdReader_{this, 1};
};
