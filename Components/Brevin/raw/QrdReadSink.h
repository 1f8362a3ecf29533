/*
 * Lets a consumer of raw records override just the callbacks it needs, while the others fall back
 * on a body that returns 0. Except for the end notice, each callback receives its record as a
 * const reference, so a sink that needs data later must copy it before returning. The record's
 * type selects most callbacks; where two share a type, the callback itself carries the
 * distinction.
 */
#pragma once
// The record sink of the older raw reader. Every record is lent for the duration of one call;
// the reader does not look at the results. The defaults ignore the record.

#include "Components/Brevin/raw/NavraC.h"

class CQrdTrack;

class IQrdReadSink {
 public:
  virtual ~IQrdReadSink() = default;
  // Since the defaults have bodies, an override whose parameter type is slightly off would compile
  // as a separate function and not be called; marking it override makes the compiler catch this.
  virtual int OnReadHeaderRecord(const NavraC::_HEADER&) { return 0; }
  virtual int OnReadProjectRecord(const NavraC::_PROJECT&) { return 0; }
  virtual int OnReadJobRecord(const NavraC::_JOB&) { return 0; }
  virtual int OnReadSystemRecord(const NavraC::_ssSYSTEM&) { return 0; }
  virtual int OnReadDiagnosticRecord(const NavraC::_DIAGNOSTIC&) { return 0; }
  virtual int OnReadErrorMessageRecord(const NavraC::_ERROR_MESSAGE&) { return 0; }
  virtual int OnReadFieldNotesRecord(const NavraC::_FIELD_NOTES&) { return 0; }
  virtual int OnReadAntennaTypeRecord(const NavraC::_ANTENNA_TYPE&) { return 0; }
  virtual int OnReadAntennaHeightRecord(const NavraC::_ANTENNA_HEIGHT&) { return 0; }
  // The track comes as a non-const pointer beside the record, so an override can alter it and has
  // to allow for null, which the type permits.
  virtual int OnReadDateTimeInitPosRecord(const NavraC::_DATE_TIME_INITPOS&, CQrdTrack*) { return 0; }
  virtual int OnReadReferenceRecord(const NavraC::_REFERENCE&) { return 0; }
  virtual int OnReadInitializationRecord(const NavraC::_INITIALIZATION&) { return 0; }
  // Points and temporary points.
  virtual int OnReadPointRecord(const NavraC::_POINT&) { return 0; }
  virtual int OnReadExternalSensorDataRecord(const NavraC::_EXT_SEN_DATA&) { return 0; }
  virtual int OnReadEphemerisRecord(const NavraC::_EPHEMERIS&) { return 0; }
  virtual int OnReadEventDescrRecord(const NavraC::_EVENT_DESCR&) { return 0; }
  virtual int OnReadEventRecord(const NavraC::_EVENT&) { return 0; }
  virtual int OnReadHiddenPointRecord(const NavraC::_HIDDEN_POINT&) { return 0; }
  virtual int OnReadObsCompRecord(const NavraC::_OBSERVATION_COMP&) { return 0; }
  virtual int OnReadObsFullRecord(const NavraC::_OBSERVATION_FULL&) { return 0; }
  virtual int OnReadAlmanacRecord(const NavraC::_ALMANAC&) { return 0; }
  virtual int OnReadIonoUTCRecord(const NavraC::_IONO_UTC&) { return 0; }
  virtual int OnReadPage25_HealthRecord(const NavraC::_PAGE25&) { return 0; }
  // Takes the same type as the health callback, so which of the two runs is what tells the records
  // apart.
  virtual int OnReadPage25_AntiSpoofingRecord(const NavraC::_PAGE25&) { return 0; }
  virtual int OnReadTimeZone(const NavraC::_TIME_ZONE&) { return 0; }
  // Never called: temporary points arrive through OnReadPointRecord.
  virtual int OnReadTempPoint(const NavraC::_POINT&) { return 0; }
  virtual int OnReadNotUsedPoint(const NavraC::_NOT_USED_POINT&) { return 0; }
  virtual int OnReadLoggingRate(const NavraC::_LOGGING_RATE&) { return 0; }
  virtual int OnReadEnd() { return 0; }
};
