#pragma once
// The raw-to-RINEX converter of the older raw generation: the driver with its own reader,
// and the reader's record sink that turns header texts, receiver data, observation epochs,
// ephemerides, ionosphere/UTC parameters and sensor epochs into RINEX model values.

#include "Components/Brevin/raw/Qrd2RinexBase.h"
#include "Components/Brevin/raw/QrdRead.h"
#include "Components/Brevin/raw/QrdReadSink.h"

class CQrd2Rinex : public CQrd2RinexBase, public IQrdReadSink {
 public:
  CQrd2Rinex();
  // A copy reads with a reader of its own.
  CQrd2Rinex(const CQrd2Rinex& other);
  CQrd2Rinex& operator=(const CQrd2Rinex& other);
  ~CQrd2Rinex() override = default;

  void SetFixedComment(CRinexComment& comment) override;
  // 1 for a wavelength indicator of 0, else 2 (also when no channel set one).
  void SetWaveLength() override;
  void RenewReader() override;

  int OnReadProjectRecord(const NavraC::_PROJECT& record) override;
  int OnReadSystemRecord(const NavraC::_ssSYSTEM& record) override;
  int OnReadExternalSensorDataRecord(const NavraC::_EXT_SEN_DATA& record) override;
  int OnReadEphemerisRecord(const NavraC::_EPHEMERIS& record) override;
  int OnReadObsCompRecord(const NavraC::_OBSERVATION_COMP& record) override;
  int OnReadObsFullRecord(const NavraC::_OBSERVATION_FULL& record) override;
  int OnReadIonoUTCRecord(const NavraC::_IONO_UTC& record) override;
  int OnReadEnd() override { return 0; }

  // Signal strength 1 to 9 of a carrier-to-noise level (ratio − 25 dB-Hz); 0 outside 25 to 55 dB-Hz.
  static long GetCNOSS(unsigned char level);

 private:
  template <typename View, typename Record>
  void TakeEpoch(const Record& lent, Record& record, void (CQrd2Rinex::*store)(const Record&, std::size_t));
  void StoreCompactChannel(const NavraC::_OBSERVATION_COMP& record, std::size_t at);
  void StoreFullChannel(const NavraC::_OBSERVATION_FULL& record, std::size_t at);

  CQrdRead qrdReader_{this, 0};
  // The epoch's own copies of the lent records, kept so that an epoch allocates nothing.
  NavraC::_OBSERVATION_FULL fullEpoch_;
  NavraC::_OBSERVATION_COMP compactEpoch_;
};
