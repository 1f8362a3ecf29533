#pragma once
// Whole conversions for the tests: generated raw files of a station, converters of either
// generation, a conversion run and its produced files, and RINEX observation files read back.

#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/raw/Qrd2RinexBase.h"
#include "Components/Brevin/raw/tests/RawTestFiles.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace conversiontest {

inline constexpr std::uint32_t kAllTypes =
    TargetFileObservation | TargetFileNavigation | TargetFileMeteo | TargetFileAux;
// The station all generated tracks occupy (radians, metres) and its WGS 84 position.
inline constexpr double kLatitude = 0.9108, kLongitude = 0.0767, kHeight = 45.25;
inline constexpr double kStation[3] = {3907225.9699, 300273.2879, 5015485.8680};

struct Source {
  qrdgen::Generation generation = qrdgen::Generation::Older;
  qrdgen::ObservationForm form = qrdgen::ObservationForm::Full;
  const char* name() const;
};
// The name as a test parameter's name ("older_full").
std::string parameterName(const Source& source);

// One track of epochs at 1 s on the station, from GPS week 2138 at startMs.
qrdgen::Options stationOptions(const Source& source, int epochs, std::uint32_t startMs);
std::unique_ptr<CQrd2RinexBase> makeConverter(qrdgen::Generation generation);
// "<index>.o00" or "<index>.m00" in dir.
std::string sourcePath(const testsupport::TempDir& dir, qrdgen::Generation generation, int index);

struct Conversion {
  HRESULT result = E_FAIL;
  CString error;
  CString warning;
  std::vector<std::string> files;
};
Conversion convert(CQrd2RinexBase& converter, const std::vector<std::string>& sources, const std::string& targetFolder,
            const std::string& tempFolder);

// The process's current folder for the lifetime of the guard, so that sources and targets
// are named relative to it and stored states do not depend on where the test runs.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~ScopedCurrentFolder() { std::filesystem::current_path(previous_); }
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

std::string readFile(const std::string& path);
// Replaces the file's bytes, or appends to them.
void writeFile(const std::string& path, const std::string& bytes, bool append = false);
// Every regular file below folder by its name relative to it, with its bytes.
std::map<std::string, std::string> filesBelow(const std::string& folder);

// One observation of a RINEX 2 observation file as printed: value text, LLI and strength digits.
struct Printed {
  std::string value;
  char lossOfLock = ' ';
  char strength = ' ';
  bool operator==(const Printed&) const = default;
};
struct ObservationEpoch {
  std::string time;
  std::map<int, std::map<std::string, Printed>> satellites;
};
// The observation types of the header and the epochs with flag 0 or 1.
struct ObservationFile {
  std::vector<std::string> types;
  std::vector<ObservationEpoch> epochs;
};
ObservationFile readObservationFile(const std::string& path);

}  // namespace conversiontest
