/*
 * Checks, orders and stores a satellite id as two bytes, PRN first and then system; a PRN of 0
 * means unset.
 */
#include "Components/Basics/PrnID.h"

CPrnID::CPrnID(unsigned char prn, PrnType type) : prn_(prn > 0 ? prn : 0), type_(type) {}

bool CPrnID::operator<(const CPrnID& other) const {
  if (type_ != other.type_) return type_ < other.type_;
  return prn_ < other.prn_;
}

bool CPrnID::SetPrn(unsigned char prn) {
  // A refused 0 keeps the old PRN; Clear is the way to unset an id.
  if (prn == 0) return false;
  prn_ = prn;
  return true;
}

bool CPrnID::SetPrnType(PrnType type) {
  if (static_cast<unsigned char>(type) > kMaxPrnType) return false;
  type_ = static_cast<unsigned char>(type);
  return true;
}

void CPrnID::Clear() {
  prn_ = 0;
  type_ = eGPS;
}

bool CPrnID::LoadData(const BYTE* buffer) {
  if (!buffer) return false;
  // Both bytes are taken without the setters' checks.
  prn_ = buffer[0];
  type_ = buffer[1];
  return true;
}

void CPrnID::SaveData(BYTE* buffer) const {
  if (!buffer) return;
  buffer[0] = prn_;
  buffer[1] = type_;
}
