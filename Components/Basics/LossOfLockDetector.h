#pragma once
// Loss-of-lock marks per satellite and carrier frequency, kept in satellite order.

#include "Components/Basics/PrnID.h"
#include "Components/Basics/WinTypes.h"

#include <cstddef>
#include <map>

class CLossOfLockDetector {
 public:
  // Bits of a frequency set; the converters use 1 for L1 and 2 for L2.
  enum FrequenceType : unsigned char { eL1 = 1, eL2 = 2 };

  void SetLossOfLock(FrequenceType frequency, const CPrnID& prn);
  // True when every bit of frequency is marked for the satellite.
  bool GetLossOfLock(FrequenceType frequency, const CPrnID& prn);
  bool IsLossOfLock() { return !marks_.empty(); }
  void Clear() { marks_.clear(); }

  // Image: 4-byte count n, then n records of PRN, system and flags; 4 + 3n bytes. An image
  // that claims more records than size bytes hold is refused and leaves the detector empty;
  // a satellite given twice keeps its later flags.
  bool LoadData(const BYTE* buffer, std::size_t size);
  void SaveData(BYTE* buffer);
  int getSize();

 private:
  std::map<CPrnID, unsigned char> marks_;
};
