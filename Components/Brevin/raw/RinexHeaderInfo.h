#pragma once
// The header of the first RINEX observation file of a folder, and the station position it
// gives (APPROX POSITION XYZ), for a caller that looks before a conversion.

#include "Components/Basics/WinTypes.h"
#include "Components/Brevin/rinex/RinexRaw.h"

#include <memory>

class CRinexHeaderInfo : public RinexRaw::IRinexRawNotifications {
 public:
  CRinexHeaderInfo();
  CRinexHeaderInfo(const CRinexHeaderInfo&) = delete;
  CRinexHeaderInfo& operator=(const CRinexHeaderInfo&) = delete;

  // The first (by name) plain file of the folder matching prefix + "*.*o"; 1, or 0 with an
  // empty name.
  static int GetFirstObsFile(const CString& folder, const CString& prefix, CString& name);

  // Reads the file's header; a file that is no observation file leaves no header (an earlier
  // one is forgotten).
  void ReadSourceFile(const CString& path);
  // The header's approximate position (geocentric, metres) and 1; 0 without a header.
  int GetCoordinates(double& x, double& y, double& z) const;

  int OnFileHeader(RinexRaw::_CURRENCYTABLE* table, unsigned long& flag) override;

 private:
  RinexRaw::CRinexRaw reader_;
  std::unique_ptr<RinexRaw::_FILEHEADER> header_;
};
