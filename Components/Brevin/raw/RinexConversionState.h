#pragma once
// What an append-mode RINEX conversion leaves for the next run (".M2R", format version 13):
// the settings it ran with, its sources, the RINEX file base name and the model state the next
// run continues from. Written atomically; a state that does not fit its bytes is refused.

#include "Components/Basics/WinTypes.h"
#include "Components/Brevin/raw/EphemerisFilter.h"
#include "Components/Brevin/raw/QrdTrack.h"
#include "Components/Brevin/raw/SourceFileMap.h"
#include "Components/Brevin/rinex/NavigationOptionalData.h"
#include "Components/Brevin/rinex/ObservationOptionalData.h"

#include <cstdint>
#include <string>

struct CRinexConversionState {
  static constexpr std::uint32_t kVersion = 13;
  // The state files of one folder are told apart by their state name.
  static CString PathOf(const CString& stateFolder, const CString& stateName) {
    return stateFolder + stateName + ".M2R";
  }

  std::uint32_t startWeek = 0;
  std::uint32_t startMs = 0;
  std::uint32_t sourceCount = 0;
  std::uint32_t scanBits = 0;
  std::uint32_t targetFileTypes = 0;
  std::uint32_t decimation = 1;
  std::int32_t kinematic = 0;
  CSourceFileMap sources;
  CString baseName;
  std::int32_t signalStrength = 0;
  std::int32_t lastStatic = -1;
  std::int32_t firstEpochWritten = 0;
  std::uint32_t firstWeek = 0;
  std::uint32_t firstMs = 0;
  CQrdTrack currentTrack;
  CQrdTrack referenceTrack;
  CObservationOptionalData observationData;
  CEphemerisFilter ephemerides;
  CString markerNumber;
  CNavigationOptionalData navigationData;

  std::string Save() const;
  // 0 for another version and for bytes that do not hold exactly one whole state.
  int Load(const std::string& bytes);

  // 0 with a message when the file cannot be read (missing, no regular file, too big) or does
  // not hold a state.
  int Read(const CString& path, std::string* error = nullptr);
  // Replaces the file atomically; 0 with a message naming the file on failure.
  int Write(const CString& path, std::string* error = nullptr) const;

  // Whether a conversion with the settings and sources of current continues this stored one:
  // its sources begin with the stored ones and add at least one (firstNew := the first added),
  // and start time, scan bits, target file types, decimation, kinematic and signal-strength
  // switches are the same.
  bool ContinuedBy(const CRinexConversionState& current, CSourceFileMap::const_iterator& firstNew) const;
};
