#pragma once
// The record sink of the newer raw reader. Every record is lent for the duration of one call;
// the reader does not look at the results. The defaults ignore the record. The track of a
// settings record is the one the scan pass opened for it, or null.

#include "Components/Brevin/raw/NavraG.h"

class CQrdTrack;

class IQrd4ReadSink {
 public:
  virtual ~IQrd4ReadSink() = default;
  virtual int OnReadHeaderRecord(const NavraG::_HEADER&) { return 0; }
  virtual int OnReadJobRecord(const NavraG::_JOB&) { return 0; }
  virtual int OnReadSystemRecord(const NavraG::_ssSYSTEM&) { return 0; }
  virtual int OnReadDiagnosticRecord(const NavraG::_DIAGNOSTIC&) { return 0; }
  virtual int OnReadAntennaTypeRecord(const NavraG::_ANTENNA_TYPE&, CQrdTrack*) { return 0; }
  virtual int OnReadAntennaHeightRecord(const NavraG::_ANTENNA_HEIGHT&, CQrdTrack*) { return 0; }
  virtual int OnReadDateTimeInitPosRecord(const NavraG::_DATE_TIME_INITPOS&, CQrdTrack*) { return 0; }
  virtual int OnReadSurveyRecord(const NavraG::_SURVEY&) { return 0; }
  virtual int OnReadIntervalRecord(const NavraG::_INTERVAL&) { return 0; }
  virtual int OnReadReferenceRecord(const NavraG::_REFERENCE&) { return 0; }
  virtual int OnReadInitializationRecord(const NavraG::_INITIALIZATION&) { return 0; }
  virtual int OnReadPointRecord(const NavraG::_POINT&, CQrdTrack*) { return 0; }
  virtual int OnReadExternalSensorDataRecord(const NavraG::_EXT_SEN_DATA&) { return 0; }
  virtual int OnReadEphemerisRecord(const NavraG::_EPHEMERIS&) { return 0; }
  virtual int OnReadGlonassEphemerisRecord(const NavraG::_GLONASS_EPHEMERIS&) { return 0; }
  virtual int OnReadEventDescrRecord(const NavraG::_EVENT_DESCR&) { return 0; }
  virtual int OnReadSatelliteSettingsRecord(const NavraG::_SATELLITE_SETTINGS&) { return 0; }
  virtual int OnReadObservationRecord(const NavraG::_OBSERVATION&) { return 0; }
  virtual int OnReadAlmanacRecord(const NavraG::_ALMANAC&) { return 0; }
  virtual int OnReadGlonassAlmanacRecord(const NavraG::_GLONASS_ALMANAC&) { return 0; }
  virtual int OnReadGlonassClockInfoRecord(const NavraG::_GLONASS_CLOCK_INFO&) { return 0; }
  virtual int OnReadIonoUTCRecord(const NavraG::_IONO_UTC&) { return 0; }
  virtual int OnReadPage25_HealthRecord(const NavraG::_PAGE25&) { return 0; }
  virtual int OnReadPage25_AntiSpoofingRecord(const NavraG::_PAGE25&) { return 0; }
  virtual int OnReadTimeZone(const NavraG::_TIME_ZONE&) { return 0; }
  virtual int OnReadCanceledPoint(const NavraG::_CANCELED_POINT&) { return 0; }
  virtual int OnReadLoggingRate(const NavraG::_LOGGING_RATE&, CQrdTrack*) { return 0; }
  virtual int OnReadEnd() { return 0; }
};
