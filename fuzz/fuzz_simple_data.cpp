// The byte images of value containers and single values, as a persisted state holds them:
// an image that loaded must save to an image that loads to the same bytes again.

#include "Components/Basics/SimpleDataContainer.h"
#include "Components/Basics/SimpleVariant.h"
#include "fuzz/FuzzWorkspace.h"

#include <vector>

namespace {

template <typename Image>
std::vector<BYTE> imageOf(Image& object) {
  std::vector<BYTE> bytes(static_cast<std::size_t>(object.getSize()));
  object.SaveData(bytes.data());
  return bytes;
}

template <typename Image>
void checkRoundTrip(const std::uint8_t* data, std::size_t size) {
  Image loaded;
  if (!loaded.LoadData(data, size)) return;
  const std::vector<BYTE> image = imageOf(loaded);
  Image again;
  fuzz::require(again.LoadData(image.data(), image.size()), "a saved image loads");
  fuzz::require(imageOf(again) == image, "a saved image loads unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  checkRoundTrip<CSimpleVariant>(data, size);
  checkRoundTrip<CSimpleDataContainer>(data, size);
  return 0;
}
