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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CSimpleVariant variant;
  if (variant.LoadData(data, size)) {
    const std::vector<BYTE> image = imageOf(variant);
    CSimpleVariant again;
    fuzz::require(again.LoadData(image.data(), image.size()), "a saved value loads");
    fuzz::require(imageOf(again) == image, "a saved value loads unchanged");
  }

  CSimpleDataContainer container;
  if (container.LoadData(data, size)) {
    const std::vector<BYTE> image = imageOf(container);
    CSimpleDataContainer again;
    fuzz::require(again.LoadData(image.data(), image.size()), "a saved container loads");
    fuzz::require(imageOf(again) == image, "a saved container loads unchanged");
  }
  return 0;
}
