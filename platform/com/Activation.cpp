/*
 * Resolves class names and ids through the registry and creates objects from the shared libraries
 * registered for them. createInstance asks getClassObject for a factory, which looks up the server
 * path, loads the library and calls its entry point. The loaded libraries are the only shared
 * state, kept in a table behind a mutex. Failures return as HRESULTs, and clsidFromProgId is a
 * separate step for callers that start from a name.
 */
#include "platform/com/Activation.h"

#include "platform/registry/Registry.h"
#include "platform/fs/StoredPath.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace platform::com {
namespace {

using platform::registry::Hive;

std::string classesKey(const std::string& relative) { return std::string(kClassesRootKey) + "\\" + relative; }

// A version-independent ProgID names its current version; a chain is followed a few steps.
constexpr int kCurVerSteps = 4;

// dlsym gives null for a missing name, and the cast keeps it null, which getClassObject tests for.
template <class Function>
Function entryPoint(void* handle, const char* name) {
  return reinterpret_cast<Function>(dlsym(handle, name));
}

}  // namespace

HRESULT clsidFromProgId(const std::string& progId, CLSID* clsid, std::string* versionedProgId) {
  if (clsid == nullptr) return E_POINTER;
  if (progId.empty()) return CO_E_CLASSSTRING;
  std::string current = progId;
  // The bound ends a cycle such as A to B to A; a name pointing to itself stops at once.
  for (int step = 0; step < kCurVerSteps; ++step) {
    const auto next = platform::registry::readString(Hive::LocalMachine, classesKey(current + "\\CurVer"), "");
    if (!next || next->empty() || *next == current) break;
    current = *next;
  }
  const auto text = platform::registry::readString(Hive::LocalMachine, classesKey(current + "\\CLSID"), "");
  const auto parsed = text ? guidFromString(*text) : std::nullopt;
  // Neither output has been written yet, so a failed lookup leaves both as they were.
  if (!parsed) return CO_E_CLASSSTRING;
  *clsid = *parsed;
  if (versionedProgId != nullptr) *versionedProgId = current;
  return S_OK;
}

// The returned pointer stays valid because entries are never erased and a std::map does not move
// its nodes. A failed load is not remembered, so a later call tries again.
const ServerLibrary* loadServerLibrary(const std::filesystem::path& path, std::string* error) {
  static std::mutex mutex;
  static std::map<std::filesystem::path, ServerLibrary> loaded;
  const std::lock_guard<std::mutex> guard(mutex);
  const auto known = loaded.find(path);
  if (known != loaded.end()) return &known->second;
  // RTLD_NOW makes an unresolved symbol fail here instead of in a later call; RTLD_LOCAL keeps the
  // library's symbols out of other libraries' lookups.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    if (error != nullptr) *error = dlerror();
    return nullptr;
  }
  ServerLibrary library;
  library.path = path;
  library.getClassObject = entryPoint<DllGetClassObjectFunction>(handle, "DllGetClassObject");
  library.canUnloadNow = entryPoint<DllCanUnloadNowFunction>(handle, "DllCanUnloadNow");
  library.registerServer = entryPoint<DllRegisterServerFunction>(handle, "DllRegisterServer");
  library.unregisterServer = entryPoint<DllUnregisterServerFunction>(handle, "DllUnregisterServer");
  return &loaded.emplace(path, library).first->second;
}

HRESULT inprocServerPath(const CLSID& clsid, std::filesystem::path* path) {
  if (path == nullptr) return E_POINTER;
  const auto text = platform::registry::readString(
      Hive::LocalMachine, classesKey("CLSID\\" + guidToString(clsid) + "\\InprocServer32"), "");
  if (!text || text->empty()) return REGDB_E_CLASSNOTREG;
  const auto native = platform::fs::pathFromStoredText(*text);
  if (!native) return REGDB_E_CLASSNOTREG;
  *path = *native;
  return S_OK;
}

HRESULT getClassObject(const CLSID& clsid, const IID& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  std::filesystem::path path;
  const HRESULT found = inprocServerPath(clsid, &path);
  if (FAILED(found)) return found;
  const ServerLibrary* library = loadServerLibrary(path);
  if (library == nullptr) return CO_E_DLLNOTFOUND;
  if (library->getClassObject == nullptr) return CO_E_ERRORINDLL;
  return library->getClassObject(clsid, iid, object);
}

HRESULT createInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  IClassFactory* factory = nullptr;
  const HRESULT got = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(got)) return got;
  const HRESULT created = factory->CreateInstance(outer, iid, object);
  // The factory was needed for this one call; its reference is given back whether or not creation
  // succeeded.
  factory->Release();
  return created;
}

}  // namespace platform::com
