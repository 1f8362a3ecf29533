#pragma once
// How far the reading of one format file has come: which lines were met and the number of
// the line handled last, which is the line a read error is reported at.

#include <cstdint>
#include <string>

class FrtFormat;

enum FrtFileKind : std::uint8_t {
  kFrtNoFileKind = 0,
  kFrtFullFile = 1,   // first line "@t:FRT"
  kFrtShortFile = 2,  // first line "@frt_orig"
};

// The body lines a file may hold once only.
enum FrtOnceLine : std::uint16_t {
  kFrtNameLine = 1u << 0,
  kFrtAngleUnitLine = 1u << 1,
  kFrtLengthUnitLine = 1u << 2,
  kFrtTemperatureUnitLine = 1u << 3,
  kFrtPressureUnitLine = 1u << 4,
  kFrtAngleScaleLine = 1u << 5,
  kFrtLengthScaleLine = 1u << 6,
  kFrtTemperatureScaleLine = 1u << 7,
  kFrtPressureScaleLine = 1u << 8,
  kFrtIntegerDefaultLine = 1u << 9,
  kFrtFloatDefaultLine = 1u << 10,
  kFrtStringDefaultLine = 1u << 11,
};

struct FrtReadState {
  std::uint32_t lineNumber = 0;
  bool bound = false;
  bool firstLineSeen = false;
  bool instrumentLineSeen = false;
  std::uint16_t linesSeen = 0;  // FrtOnceLine bits
  std::uint8_t fileKind = kFrtFullFile;
  FrtFormat* format = nullptr;
  // Why the file itself could not be read or written, naming it (not a regular file, too
  // large, empty, permission); empty when the file was not the trouble.
  std::string fileError;
  // The system's error number behind fileError (ENOENT: there is no such file); 0 when the
  // suite refused the file itself or it was empty.
  int fileErrorNumber = 0;

  bool Seen(FrtOnceLine line) const { return (linesSeen & line) != 0; }
  void MarkSeen(FrtOnceLine line) { linesSeen |= line; }
};
