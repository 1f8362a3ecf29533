// RTK auxiliary files, read by path: the header, then corrections by time and line by line.

#include "Components/Brevin/qc/RTKAuxReader.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("input.aux", data, size);
  double corrections[CAuxFileReader::kSatellites];
  std::int32_t integers[CAuxFileReader::kSatellites];
  {
    CAuxFileReader reader;
    if (!reader.Open(path)) return 0;
    for (double seconds = 0; seconds <= 600; seconds += 30)
      reader.GetCorrectionForTime(CGPSTime(2100, seconds), corrections, integers, CAuxFileReader::kSatellites);
  }
  CAuxFileReader reader;
  if (!reader.Open(path)) return 0;
  float time = 0;
  for (int i = 0; i < 1000 && reader.GetNextCorrection(time, corrections, integers, CAuxFileReader::kSatellites); ++i) {
  }
  return 0;
}
