#pragma once
// The first raw receiver file of a folder, scanned whole, and the position of its first track:
// `CQrdHeaderInfo` for the older generation, `CQrd4HeaderInfo` for the newer one.

#include "Components/Basics/WinTypes.h"
#include "Components/Brevin/raw/Qrd4Read.h"
#include "Components/Brevin/raw/Qrd4ReadSink.h"
#include "Components/Brevin/raw/QrdRead.h"
#include "Components/Brevin/raw/QrdReadSink.h"

class CQrdHeaderInfo : public IQrdReadSink {
 public:
  // The first (by name) plain file matching prefix + "*.o*"; 1, or 0 with an empty name.
  static int GetFirstFile(const CString& folder, const CString& prefix, CString& name);
  // Scans the whole file, collecting all its tracks.
  void ReadSourceFile(const CString& path);
  // Latitude, longitude and height of the first track's point as the file gives them (NaN
  // when that track carries none) and 1; 0 and the outputs untouched without a track.
  int GetCoordinates(double& latitude, double& longitude, double& height);

 private:
  CQrdRead reader_{nullptr, 0};
};

class CQrd4HeaderInfo : public IQrd4ReadSink {
 public:
  // The first (by name) plain file matching prefix + "*.m*"; 1, or 0 with an empty name.
  static int GetFirstFile(const CString& folder, const CString& prefix, CString& name);
  void ReadSourceFile(const CString& path);
  int GetCoordinates(double& latitude, double& longitude, double& height);

 private:
  CQrd4Read reader_{nullptr, 0};
};
