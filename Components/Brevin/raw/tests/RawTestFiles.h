#pragma once
// Raw receiver files for the reader tests: generated ones (tools/qrdgen) and small ones built
// record by record, written into a temporary folder.

#include "tools/qrdgen/Generator.h"
#include "tools/qrdgen/RawRecord.h"
#include "tools/testsupport/TestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rawtest {

using Bytes = std::vector<std::uint8_t>;

inline std::string navigationFile() { return std::string(TERRAK_TESTDATA_DIR) + "/gnss/nav/cbw10010.21n"; }
inline std::string observationFile() { return std::string(TERRAK_TESTDATA_DIR) + "/gnss/obs/delf0010.21o"; }

// Options for a generated file whose observations come from the navigation file.
qrdgen::Options options(qrdgen::Generation generation, int epochsPerTrack = 0);
// Generates; the test fails when the generator reports an error.
qrdgen::Output generated(const qrdgen::Options& options);

std::string save(const testsupport::TempDir& dir, const std::string& name, const Bytes& bytes);
Bytes concat(const std::vector<Bytes>& parts);

// Older generation: byte 0, then the records.
Bytes olderFile(const std::vector<Bytes>& records);
// Header record (type 1) with the given version entries and format version.
Bytes olderHeader(const std::vector<std::uint16_t>& entries, std::uint8_t format = 0x11);
// The entries every older test file declares (types 2 to 27 with 0x11, system 0x12).
std::vector<std::uint16_t> olderEntries();
// A date/time/initial-position record (type 10).
Bytes olderDateTime(std::uint16_t week, std::uint32_t ms, double lat, double lon, double height, bool intact = true);

// Newer generation: header (101), job (102) and system (104) records.
Bytes newerPrelude(std::uint32_t firmware = 0x30001, std::uint8_t mainVersion = 2);
// An observation record (type 120) with one L1 channel of PRN 5.
Bytes newerObservation(std::uint16_t week, std::uint32_t ms, std::uint8_t sizeCode = 33, int channels = 1);

// The lines of a manifest or dump that compare: no comments, no error texts.
std::vector<std::string> comparable(const std::vector<std::string>& lines);

}  // namespace rawtest
