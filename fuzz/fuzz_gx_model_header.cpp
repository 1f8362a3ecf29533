// Geoid and RGCS file headers, read by path as the conversion checks a model file given on
// the command line.

#include "fuzz/FuzzWorkspace.h"
#include "maker/gx/Cvt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("model.gdm", data, size);
  try {
    CVT::GeoidFileBodyC geoid;
    CVT::GeoidC::GetGeoidFileBody(path, geoid);
    fuzz::require(geoid.GetCoordType() >= 0 && geoid.GetCoordType() <= 65535, "coordinate type in range");
  } catch (const CVT::CvtErrorC&) {
  }
  try {
    CVT::RgcsFileBodyC rgcs;
    CVT::RgcsC::RGCS_GetRgcsFileBodyData(path, rgcs);
  } catch (const CVT::CvtErrorC&) {
  }
  return 0;
}
