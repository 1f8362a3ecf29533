#include "Nvx/Dll/NvxRuntimeClassQuery.h"

#include "Nvx/Dll/NvxErrorOutput.h"
#include "platform/fs/AnsiPath.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/fs/FileFromText.h"

#include <dlfcn.h>
#include <vector>

namespace {

// Every successful load of the query, kept for the process.
std::vector<void*>& loadedModules() {
  static std::vector<void*> modules;
  return modules;
}

// loaderText: GBK.
void storeLoaderError(DWORD code, const CString& loaderText, DWORD* error, CString* errorText) {
  NvxStoreError(code, error, errorText);
  if (errorText && errorText->empty()) *errorText = platform::text::gbkLeft(loaderText, 259);
}

}  // namespace

void* NvxLoadModule(const CString& module, CString* errorText) {
  // The module's native name: a path through the drive map, a bare name (no separator that
  // is a character of its own, so 乗 is a bare name) as its characters, which the loader
  // searches for along the library path (a resolved one would be the working folder's file).
  const bool bare = platform::text::gbkFindFirstOf(module, "\\/") == CString::npos;
  const std::string name = bare ? platform::text::gbkToUtf8Strict(module).value_or(std::string())
                                : platform::fs::pathOfGbkText(module).native();
  if (name.empty()) {
    if (errorText) *errorText = "no such module: " + module;
    return nullptr;
  }
  // Never unmapped: a module's runtime-class records join the framework's class table,
  // which outlives any dlclose.
  void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle && errorText) {
    // The loader speaks of the native name; the caller's texts are GBK.
    const char* text = ::dlerror();
    *errorText = text ? platform::text::utf8ToGbk(text) : "";
  }
  return handle;
}

const CRuntimeClass* NvxQueryRuntimeClass(CString const& module, CString const& className, DWORD* error,
                                          CString* errorText) {
  NvxClearError(error, errorText);
  if (module.empty() || className.empty()) return nullptr;
  CString loaderText;
  void* handle = NvxLoadModule(module, &loaderText);
  if (!handle) {
    storeLoaderError(kNvxErrorModuleNotFound, loaderText, error, errorText);
    return nullptr;
  }
  loadedModules().push_back(handle);
  ::dlerror();
  const auto* exported =
      static_cast<const CRuntimeClass* const*>(::dlsym(handle, ("NvxRuntimeClass_" + className).c_str()));
  if (!exported || !*exported) {
    const char* text = ::dlerror();
    storeLoaderError(kNvxErrorProcedureNotFound, text ? platform::text::utf8ToGbk(text) : CString(), error, errorText);
    return nullptr;
  }
  return *exported;
}
