// A stand-in image loader for tests: counts its calls and never makes a bitmap, so that the
// caller goes on to its next reader.

#include "platform/ui/winapi/WinTypes.h"

struct HBITMAP__;

namespace {
int calls = 0;
}

extern "C" __attribute__((visibility("default"))) HBITMAP__* FreeImage_CreateBitmapFromFile(HDC, const char*,
                                                                                           unsigned) {
  ++calls;
  return nullptr;
}

extern "C" __attribute__((visibility("default"))) int countingImageLoaderCalls() { return calls; }
