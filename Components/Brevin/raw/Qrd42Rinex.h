#pragma once
// The raw-to-RINEX converter of the newer raw generation: the driver with its own reader, and
// the reader's record sink. Texts of the newer records are wide and arrive in code page 936.

#include "Components/Brevin/raw/Qrd2RinexBase.h"
#include "Components/Brevin/raw/Qrd4Read.h"
#include "Components/Brevin/raw/Qrd4ReadSink.h"

class CQrd42Rinex : public CQrd2RinexBase, public IQrd4ReadSink {
 public:
  CQrd42Rinex();
  // A copy reads with a reader of its own.
  CQrd42Rinex(const CQrd42Rinex& other);
  CQrd42Rinex& operator=(const CQrd42Rinex& other);
  ~CQrd42Rinex() override = default;

  void SetFixedComment(CRinexComment& comment) override;
  // Both wavelength factors 1.
  void SetWaveLength() override;
  // A fresh reader: it also forgets the first failure it met and the last epoch it accepted.
  void RenewReader() override;

  int OnReadJobRecord(const NavraG::_JOB& record) override;
  int OnReadSystemRecord(const NavraG::_ssSYSTEM& record) override;
  int OnReadExternalSensorDataRecord(const NavraG::_EXT_SEN_DATA& record) override;
  int OnReadEphemerisRecord(const NavraG::_EPHEMERIS& record) override;
  int OnReadObservationRecord(const NavraG::_OBSERVATION& record) override;
  int OnReadIonoUTCRecord(const NavraG::_IONO_UTC& record) override;
  int OnReadEnd() override { return 0; }

  // Signal strength of a carrier-to-noise byte in 0.25 dB-Hz: 0 for 0, else 1 up to 25 dB-Hz
  // to 9 from 49 dB-Hz.
  static long GetCNOSS(unsigned char level);

 private:
  void StoreChannel(const NavraG::_OBSERVATION& record, std::size_t at, bool hasDoppler);

  CQrd4Read qrdReader_{this, 0};
  // The epoch's own copy of the lent record, kept so that an epoch allocates nothing.
  NavraG::_OBSERVATION epochRecord_;
};
