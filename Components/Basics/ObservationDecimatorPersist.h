#pragma once
// A decimator whose state survives between runs in a small file, so that a conversion that
// continues an earlier one (append mode) decimates without a break. State file: 4-byte
// version 1, then the decimator's image; 12 + 3n bytes for n marked satellites.

#include "Components/Basics/ObservationDecimator.h"
#include "Components/Basics/WinTypes.h"

#include <string>

class CObservationDecimatorPersist : public CObservationDecimator {
 public:
  static constexpr unsigned long kFileVersion = 1;

  CObservationDecimatorPersist() = default;
  CObservationDecimatorPersist(const CObservationDecimatorPersist&) = default;
  CObservationDecimatorPersist& operator=(const CObservationDecimatorPersist&) = default;
  ~CObservationDecimatorPersist() override = default;

  // Remembers the name and restores the state of an earlier run. False for an empty name, a
  // missing or empty file, and a file of another version or a damaged one, which is
  // reported and deleted; the marks are then empty and the period stays. What is no state
  // file at all (a FIFO, a device, a file beyond 64 KiB) is reported and left alone.
  bool Load(const CString& fileName);
  // Writes the state to the remembered file as a whole; the old file stays when that fails.
  void Save();
  // Deletes the remembered file (a regular file or a link, never a device or FIFO); the
  // state in memory stays.
  void DeleteFileA();

  const CString& fileName() const { return fileName_; }

 private:
  void discardFile(const std::string& message);

  CString fileName_;
};
