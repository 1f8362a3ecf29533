// DCB solution files, read by path; a successful scan hands 33 values per array.

#include "Components/Brevin/qc/DCBRead.h"
#include "fuzz/FuzzWorkspace.h"

namespace {

class Walker : public IDCBNotifications {
 public:
  bool OnDcbData(CDcbDataContainer& data) override {
    float* values = nullptr;
    std::int32_t count = 0;
    // Checked before the loop, which indexes the array by count; a failed call stops here, before
    // the null pointer could be read.
    fuzz::require(data.GetBiases(&values, &count) == 0 && count == CDcbDataContainer::kValueCount, "33 biases");
    for (std::int32_t i = 0; i < count; ++i) sum += values[i];
    return true;
  }
  double sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("input.DCB", data, size);
  Walker walker;
  CDCBRead reader;
  // The listener is registered before the scan that delivers the data, and under the P1C1 type
  // only.
  reader.RegisterNotificationListener(&walker, eDCBTypeP1C1);
  if (!reader.Open(path.c_str())) return 0;
  reader.Scan();
  return 0;
}
