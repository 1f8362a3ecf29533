/*
 * Declares the read-only view of a RINEX header's data and the class that stores it. Code that
 * writes headers needs just the interface, while the owner of the data fills the concrete class
 * through its put methods. A value that was not put is reported by the getter's result for times
 * and position, and as an empty text for the others.
 */
#pragma once
// The texts, observation span and approximate position of a RINEX header.

#include "Components/Basics/WinTypes.h"
#include "Components/Brevin/rinex/StatusCodes.h"

#include <cstdint>

class IRinexHeader {
 public:
  virtual ~IRinexHeader() = default;
  virtual HRESULT get_MarkerName(CString& name) = 0;
  virtual HRESULT get_MarkerNumber(CString& number) = 0;
  virtual HRESULT get_Observer(CString& observer) = 0;
  virtual HRESULT get_Agency(CString& agency) = 0;
  virtual HRESULT get_ProgramVersion(CString& version) = 0;
  virtual HRESULT get_RunBy(CString& runBy) = 0;
  // E_FAIL means no time was put, and the outputs are then left alone; null pointers give
  // E_POINTER.
  virtual HRESULT get_FirstObserv(std::uint32_t* week, std::uint32_t* milliseconds) = 0;
  virtual HRESULT get_LastObserv(std::uint32_t* week, std::uint32_t* milliseconds) = 0;
  // height may be null; it may be NaN when given.
  virtual HRESULT get_Position(double* x, double* y, double* z, double* height) = 0;
};

// The put methods are not part of the interface, so filling a header needs this type. Copies are
// independent, since the members are plain values.
class CRinexHeader : public IRinexHeader {
 public:
  // Stands for "no time" when found in a week field; the milliseconds are not looked at.
  static constexpr std::uint32_t kUnsetTime = 0xFFFFFFFFu;

  CRinexHeader();
  CRinexHeader(const CRinexHeader&) = default;
  CRinexHeader& operator=(const CRinexHeader&) = default;
  ~CRinexHeader() override = default;

  HRESULT get_MarkerName(CString& name) override;
  HRESULT get_MarkerNumber(CString& number) override;
  HRESULT get_Observer(CString& observer) override;
  HRESULT get_Agency(CString& agency) override;
  HRESULT get_ProgramVersion(CString& version) override;
  HRESULT get_RunBy(CString& runBy) override;
  HRESULT get_FirstObserv(std::uint32_t* week, std::uint32_t* milliseconds) override;
  HRESULT get_LastObserv(std::uint32_t* week, std::uint32_t* milliseconds) override;
  HRESULT get_Position(double* x, double* y, double* z, double* height) override;

  // Texts are cut to their field's length (never inside a character) and at their first
  // control character.
  HRESULT put_MarkerName(const CString& name);
  // Number, observer, program version and run by keep at most 20 bytes, the agency 40 and the
  // marker name 60.
  HRESULT put_MarkerNumber(const CString& number);
  HRESULT put_Observer(const CString& observer);
  HRESULT put_Agency(const CString& agency);
  HRESULT put_ProgramVersion(const CString& version);
  HRESULT put_RunBy(const CString& runBy);
  HRESULT put_FirstObserv(std::uint32_t week, std::uint32_t milliseconds);
  HRESULT put_LastObserv(std::uint32_t week, std::uint32_t milliseconds);
  HRESULT put_Position(double x, double y, double z, double height);

 private:
  CString markerName_;
  CString markerNumber_;
  CString observer_;
  CString programVersion_;
  CString agency_;
  CString runBy_;
  std::uint32_t firstWeek_ = kUnsetTime;
  std::uint32_t firstMilliseconds_ = kUnsetTime;
  std::uint32_t lastWeek_ = kUnsetTime;
  std::uint32_t lastMilliseconds_ = kUnsetTime;
  // The constructor sets the position and height to NaN, as 0 would pass for a real coordinate.
  double x_;
  double y_;
  double z_;
  double height_;
};
