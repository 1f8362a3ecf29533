/*
 * Picks the path of an optional image library, the override first and otherwise a fixed name
 * beside this module, and has the library's entry turn a picture file into a bitmap.
 */
#include "Nvx/Dll/NvxImageLoader.h"

#include <dlfcn.h>

namespace nvx {

namespace {

std::string& overridePath() {
  static std::string path;
  return path;
}

std::string moduleFolder() {
  Dl_info info{};
  // An address inside this module tells dladdr which file to name; "/opt/a/b.so" yields "/opt/a".
  if (!dladdr(reinterpret_cast<void*>(&imageLoaderPath), &info) || !info.dli_fname) return ".";
  const std::string file = info.dli_fname;
  const auto slash = file.rfind('/');
  return slash == std::string::npos ? "." : file.substr(0, slash);
}

}  // namespace

std::string imageLoaderPath() {
  if (!overridePath().empty()) return overridePath();
  return moduleFolder() + "/Nvix100.so";
}

void setImageLoaderPath(const std::string& path) { overridePath() = path; }

HBITMAP loadWithImageLoader(HDC dc, const char* path) {
  void* library = dlopen(imageLoaderPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  HBITMAP bitmap = nullptr;
  if (auto entry = reinterpret_cast<ImageLoaderEntry>(dlsym(library, kImageLoaderEntry))) bitmap = entry(dc, path, 0);
  dlclose(library);
  return bitmap;
}

}  // namespace nvx
