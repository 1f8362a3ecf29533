// Picture files loaded into a DIB by path (CNvxDib::Create from a file: the bitmap reader,
// the maker's image loader, Qt's readers); a loaded DIB is turned upside down and back.

#include "Nvx/Dll/NvxDib.h"
#include "Nvx/Dll/NvxImageLoader.h"
#include "fuzz/FuzzWorkspace.h"

#include <dlfcn.h>

#include <cstdlib>

// The image loader is opened and freed for every picture; libFuzzer's coverage counters of an
// instrumented library must stay mapped, so the fuzzer holds the library open itself.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dlopen(nvx::imageLoaderPath().c_str(), RTLD_NOW);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("input.bmp", data, size);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CNvxDib dib;
  if (!dib.Create(&dc, path.c_str(), TRUE)) return 0;
  if (dib.GetWidth() <= 0 || dib.GetHeight() <= 0 || !dib.GetCrBits()) std::abort();
  const DWORD corner = dib.GetCrBits()[0];
  if (!dib.Invert(&dc) || !dib.Invert(&dc) || dib.GetCrBits()[0] != corner) std::abort();
  return 0;
}
