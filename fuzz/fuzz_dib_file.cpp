// Picture files loaded into a DIB by path (CNvxDib::Create from a file: the bitmap reader,
// the maker's image loader, Qt's readers); a loaded DIB is turned upside down and back.

#include "Nvx/Dll/NvxDib.h"
#include "fuzz/FuzzWorkspace.h"

#include <cstdlib>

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
