#pragma once
// Whole quality-control conversions for the tests: raw files of both generations generated
// from the public RINEX files or for a station, converters, a run with its produced files,
// and the sections of a report.

#include "Components/Brevin/qc/Qrd2QCBase.h"
#include "tools/qrdgen/Generator.h"
#include "tools/testsupport/TestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace qctest {

inline constexpr double kCutoffDegrees = 10.0;
// The fixed clock's time: 2021-01-02 03:04:05 UTC.
inline constexpr long long kCreatedOnSeconds = 1609556645;
inline constexpr const char* kCreatedOn = "2021-01-02 03:04:05.00";

// delf0010.21o's GPS observations at 30 s with cbw10010.21n's ephemerides, one track.
qrdgen::Options publicFileOptions(qrdgen::Generation generation);
// Observations computed for the station at 1 s from startMs of GPS week 2138, one track.
qrdgen::Options stationOptions(qrdgen::Generation generation, int epochs, std::uint32_t startMs);
// Generates into dir/name; the test fails when the generator reports an error.
std::string generate(const testsupport::TempDir& dir, const std::string& name, const qrdgen::Options& options);

std::unique_ptr<CQrd2QCBase> makeConverter(qrdgen::Generation generation);

struct Run {
  HRESULT result = E_FAIL;
  CString error;
  CString warning;
  std::vector<std::string> files;
};
// Adds the sources (cutoff 10 degrees unless set before) and converts into targetFolder.
Run convert(CQrd2QCBase& converter, const std::vector<std::string>& sources, const std::string& targetFolder);

std::string readFile(const std::string& path);
// The report's section headings in file order, as template ids (1001 ... 1014; the sensor
// section as 1006).
std::vector<unsigned> sectionOrder(const std::string& report);

}  // namespace qctest
