// SP3 precise orbit files, read by path: the scan, the start and end times, and the header's
// persisted form, which must load back as it was saved.

#include "Components/Brevin/qc/PEFileReader.h"
#include "fuzz/FuzzWorkspace.h"

#include <vector>

namespace {

class Walker : public IPENotifications {
 public:
  bool OnHeader(CPreciseEphemerisHeader& header) override {
    std::vector<BYTE> image(static_cast<std::size_t>(header.getSize()));
    header.SaveData(image.data());
    CPreciseEphemerisHeader loaded;
    fuzz::require(loaded.LoadData(image.data(), image.size()), "a saved header loads");
    fuzz::require(loaded.satellites.entries.size() == header.satellites.entries.size(), "with all its satellites");
    return true;
  }
  bool OnEpoche(ORBIT_PRECISEDATASET& record) override {
    fuzz::require(record.prn.GetPrn() > 0, "a record names its satellite");
    return true;
  }
  bool OnFileBegin() override { return true; }
  bool OnFileFinished() override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("input.sp3", data, size);
  Walker walker;
  CPEFileReader reader;
  reader.RegisterNotificationListener(&walker);
  reader.Scan(path.c_str());
  CGPSTime first;
  CGPSTime last;
  reader.ScanStartEndTime(path.c_str(), first, last);
  return 0;
}
