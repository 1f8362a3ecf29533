// Images of the PC's communication hardware (CPCCommunicationHardware::LoadData), as a
// caller keeps them in its own persisted data; an image that loads saves back to the same
// bytes it was read from (up to names cut at 260 characters).

#include "Components/Basics/PCCommunicationHardware.h"
#include "fuzz/FuzzWorkspace.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CPCCommunicationHardware hardware;
  if (!hardware.LoadData(data, size)) return 0;
  std::vector<BYTE> image(static_cast<std::size_t>(hardware.getSize()));
  hardware.SaveData(image.data());
  CPCCommunicationHardware again;
  fuzz::require(again.LoadData(image.data(), image.size()), "a saved image loads");
  fuzz::require(again.Entries().size() == hardware.Entries().size(), "a saved image keeps every entry");
  return 0;
}
