#pragma once
// The maker's image loader Nvix100: a shared library found beside Nvx220.so, loaded for
// one call and freed right after it. Its one entry, FreeImage_CreateBitmapFromFile (a DC,
// a path, a flag word), answers a bitmap the caller owns, or null. A missing library or
// entry is no failure: the caller tries its next reader.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/Gdi.h"

#include <string>

namespace nvx {

using ImageLoaderEntry = HBITMAP (*)(HDC dc, const char* path, unsigned flags);
inline constexpr const char* kImageLoaderEntry = "FreeImage_CreateBitmapFromFile";

// The library file tried; by default Nvix100.so in Nvx220.so's folder.
NVX_API std::string imageLoaderPath();
// Another library file (a test's fake or a missing one); empty: the default again.
NVX_API void setImageLoaderPath(const std::string& path);
// Null when the library, its entry or the picture is missing.
NVX_API HBITMAP loadWithImageLoader(HDC dc, const char* path);

}  // namespace nvx
