#pragma once
// One satellite: PRN number and satellite system, two bytes copied as they are.

#include "Components/Basics/WinTypes.h"

class CPrnID {
 public:
  // Satellite system; every value from 0 to 8 is accepted.
  enum PrnType : unsigned char { eGPS = 1, eGLONASS = 2, eGalileo = 8 };
  static constexpr unsigned char kMaxPrnType = 8;

  // The type is taken unchecked; a PRN of 0 leaves the id unset.
  CPrnID(unsigned char prn, PrnType type);
  CPrnID(const CPrnID&) = default;
  CPrnID& operator=(const CPrnID&) = default;
  ~CPrnID() = default;

  bool operator==(const CPrnID& other) const { return prn_ == other.prn_ && type_ == other.type_; }
  bool operator!=(const CPrnID& other) const { return !(*this == other); }
  // System first, then PRN.
  bool operator<(const CPrnID& other) const;

  unsigned char GetPrn() const { return prn_; }
  PrnType GetPrnType() const { return static_cast<PrnType>(type_); }
  bool SetPrn(unsigned char prn);
  bool SetPrnType(PrnType type);
  bool IsSet() const { return prn_ > 0; }
  void Clear();
  static bool IsValid(unsigned char prn) { return prn > 0; }

  bool LoadData(const BYTE* buffer);
  void SaveData(BYTE* buffer) const;
  int getSize() const { return 2; }

 private:
  unsigned char prn_;
  unsigned char type_;
};
