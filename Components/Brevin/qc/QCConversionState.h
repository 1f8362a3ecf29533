#pragma once
// What an append-mode quality-control conversion leaves for the next call (".M2Q", version 8):
// its time window and sources, the observation mask and cutoff, the report period in progress
// (report file, start, first source, statistics, navigation data, current track, record
// counters, produced files). Written atomically; a state that does not fit its bytes is refused.

#include "Components/Basics/WinTypes.h"
#include "Components/Brevin/qc/QCAccumulatedStatistics.h"
#include "Components/Brevin/qc/QCNavigationLists.h"
#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/raw/EphemerisFilter.h"
#include "Components/Brevin/raw/QrdReadBase.h"
#include "Components/Brevin/raw/QrdTrack.h"
#include "Components/Brevin/raw/SourceFileMap.h"

#include <cstdint>
#include <string>

struct CQCConversionState {
  static constexpr std::uint32_t kVersion = 8;

  std::uint32_t startWeek = 0;
  std::uint32_t startMs = 0;
  std::uint32_t endWeek = 0;
  std::uint32_t endMs = 0;
  std::uint32_t sourceCount = 0;
  CSourceFileMap sources;
  std::uint16_t observationMask = 0;
  double elevationCutoff = 0.0;
  CString reportPath;
  std::uint32_t reportStartWeek = 0;
  std::uint32_t reportStartMs = 0;
  std::uint32_t firstSourceOfPeriod = 0;
  CEphemerisFilter ephemerisFilter;
  QCEphemerisList ephemerides;
  QCAlmanacList almanacs;
  QCAccumulatedStatistics statistics;
  CQrdTrack currentTrack;
  // The reader's record counters as its Save wrote them.
  std::string readerCounters;
  CConvertedFiles produced;

  // counters: the reader whose counters are stored.
  std::string Save(IQrdRead& counters) const;
  // 0 for another version and for bytes that do not hold exactly one whole state. counters
  // measures the stored counters and holds them afterwards when the state is whole; otherwise
  // it keeps what it had.
  int Load(const std::string& bytes, IQrdRead& counters);

  // 0 with a message naming the file when it cannot be read or does not hold a state.
  int Read(const CString& path, IQrdRead& counters, std::string* error = nullptr);
  // Replaces the file atomically; 0 with a message naming the file on failure.
  int Write(const CString& path, IQrdRead& counters, std::string* error = nullptr) const;
};
