// Persisted state files (several objects' images in one file), loaded by path as the
// converters load them, into value containers.

#include "Components/Basics/PersistDataFile.h"
#include "Components/Basics/SimpleDataContainer.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("state.M2R", data, size);
  CSimpleDataContainer first;
  CSimpleDataContainer second;
  IPersistData* objects[] = {&first, &second};
  CPersistDataFile file(path);
  file.Load(objects, 2);
  return 0;
}
