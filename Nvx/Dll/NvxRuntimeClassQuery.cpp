#include "Nvx/Dll/NvxRuntimeClassQuery.h"

#include "Nvx/Dll/NvxErrorOutput.h"
#include "platform/fs/AnsiPath.h"

#include <dlfcn.h>
#include <vector>

namespace {

// Every successful load of the query, kept for the process.
std::vector<void*>& loadedModules() {
  static std::vector<void*> modules;
  return modules;
}

void storeLoaderError(DWORD code, const char* loaderText, DWORD* error, CString* errorText) {
  NvxStoreError(code, error, errorText);
  if (errorText && errorText->empty() && loaderText) *errorText = CString(loaderText).substr(0, 259);
}

}  // namespace

void* NvxLoadModule(const CString& module, CString* errorText) {
  const bool hasSeparator = module.find_first_of("\\/") != CString::npos || (module.size() > 1 && module[1] == ':');
  const std::string name = hasSeparator ? platform::fs::nativeFromAnsi(module) : module;
  if (name.empty()) {
    if (errorText) *errorText = "no such module: " + module;
    return nullptr;
  }
  // Never unmapped: a module's runtime-class records join the framework's class table,
  // which outlives any dlclose.
  void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle && errorText) {
    const char* text = ::dlerror();
    *errorText = text ? text : "";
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
    storeLoaderError(kNvxErrorModuleNotFound, loaderText.c_str(), error, errorText);
    return nullptr;
  }
  loadedModules().push_back(handle);
  ::dlerror();
  const auto* exported =
      static_cast<const CRuntimeClass* const*>(::dlsym(handle, ("NvxRuntimeClass_" + className).c_str()));
  if (!exported || !*exported) {
    storeLoaderError(kNvxErrorProcedureNotFound, ::dlerror(), error, errorText);
    return nullptr;
  }
  return *exported;
}
