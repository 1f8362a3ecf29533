#pragma once
// The Compact RINEX 1.0 method (Hatanaka compression) for RINEX 2 observation files: the
// epoch line as the difference to the previous one, the receiver clock offset and every
// observable as differences up to the third order, LLI and signal strength flags as their
// changes. All working state belongs to the object, so several may run at once.
//
// The method's tolerance for strange epochs is 1: anything it cannot take is a fatal stop
// (CompactRinexError naming the source file and line). Its limits: 33 satellites in an
// epoch, 9 observation types, 255 characters in a line. Warnings go to standard error.
// Output lines end with CR LF.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rinex {

class CompactRinexInput;
struct CompactInputLine;

class CompactRinexError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The warning texts the method writes to standard error.
inline constexpr const char* kNullTailWarning = "WARNING: Chop null characters at the end of file.";
inline constexpr const char* kShiftedClockWarning =
    "WARNING: Format of clock offset seems to be shifted one column\n"
    "         Trying to correct it and continue to process.";

// "%d-%b-%y %H:%M" of the time in UTC with English month names, whatever the locale.
std::string compactRinexDate(std::chrono::system_clock::time_point time);

class CCompactRinexEncoder {
 public:
  static constexpr int kMaxSatellites = 33;
  static constexpr int kMaxTypes = 9;
  static constexpr std::size_t kMaxLineLength = 255;

  // sink receives the compact text in pieces (whole epochs); it throws when it cannot write.
  CCompactRinexEncoder(CompactRinexInput& input, std::function<void(std::string_view)> sink,
                       std::string sourceName);

  // Header lines, then every epoch. Throws CompactRinexError on a fatal condition.
  void Run(const std::string& programText, std::chrono::system_clock::time_point now);

 private:
  struct Arc {
    std::int64_t upper[4] = {};
    std::int64_t lower[4] = {};
    int order = -1;  // -1: blank field
  };
  struct Satellite {
    std::array<Arc, kMaxTypes> values;
    std::array<char, 2 * kMaxTypes> flags{};
  };

  [[noreturn]] void Fatal(const std::string& reason) const;
  // The next line, trailing blanks removed; a fatal stop at the end of the file.
  std::string_view RequireLine(const char* what);
  std::string_view Trimmed(const CompactInputLine& line, const char* what);
  void Header(const std::string& programText, std::chrono::system_clock::time_point now);
  // Reads a header line (also one inside an event record), writes it and takes the number
  // of observation types from it.
  std::string_view CopyHeaderLine(const char* what);
  // False at the end of the data.
  bool NextEpochLine();
  void EventRecord();
  void ResetArcs();
  void ReadClock(std::size_t at);
  void ReadMoreSatellites();
  void ReadSatellite(Satellite& satellite);
  void ParseValue(const char* field, Arc& arc);
  void MatchSatellites();
  void WriteEpoch();
  void WriteClock();
  void WriteData();
  void PutDifference(std::int64_t upper, std::int64_t lower);
  // The changes of now against before: ' ' same, '&' became blank, else the new character;
  // trailing blanks of the output cut, then CR LF.
  void PutChanges(std::string_view before, std::string_view now);
  void Flush(bool always);

  CompactRinexInput& input_;
  std::function<void(std::string_view)> sink_;
  std::string sourceName_;
  std::string out_;

  int types_ = 0;
  std::string oldLine_ = "&";
  std::string newLine_;
  int oldCount_ = 0;
  int count_ = 0;
  int clockOrder_ = -1;
  Arc clock_;
  Arc oldClock_;
  std::array<Satellite, kMaxSatellites> old_{};
  std::array<Satellite, kMaxSatellites> new_{};
  std::array<int, kMaxSatellites> previousIndex_{};
};

}  // namespace rinex
