#pragma once
// The identity of a format string inside a format: which way it works (output or input),
// its role, the data block it serves and its code. The string pool stores it as it is.

#include <cstdint>

enum FrtKeyKind : std::uint8_t {
  kFrtOutputString = 1,
  kFrtInputString = 2,
};

enum FrtSubKind : std::uint8_t {
  kFrtRecordString = 1,
  kFrtBlockHeaderString = 2,   // one per block type, no variables
  kFrtApplicationString = 3,   // no variables, carries application numbers
  kFrtBeginString = 4,
  kFrtEndString = 5,
  kFrtSecondBeginString = 6,   // input formats: read after the begin string
  kFrtGeneralRecordString = 7, // stands in for a missing record string of its block type
};

struct FrtStringKey {
  std::uint8_t kind = kFrtOutputString;
  std::uint8_t subKind = kFrtRecordString;
  std::uint8_t blockType = 0;  // 0..99
  std::uint16_t code = 0;      // 0..999

  friend bool operator==(const FrtStringKey&, const FrtStringKey&) = default;
};
