#pragma once
// The client side: ProgIDs to CLSIDs, and objects made by the in-process server a class is
// registered with (HKCR\CLSID\{clsid}\InprocServer32). A server's shared library is loaded
// with dlopen once and stays for the life of the process; its four entry points are found by
// their plain names.

#include "platform/com/RegistryScript.h"
#include "platform/com/Unknown.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform::com {

// The ProgID's class, following "CurVer" to the versioned ProgID (whose name goes to
// versionedProgId when given). CO_E_CLASSSTRING for a ProgID that is not registered or names
// no valid CLSID.
HRESULT clsidFromProgId(const std::string& progId, CLSID* clsid, std::string* versionedProgId = nullptr);

// A loaded server library and its entry points (null when the library lacks one).
struct ServerLibrary {
  std::filesystem::path path;
  DllGetClassObjectFunction getClassObject = nullptr;
  DllCanUnloadNowFunction canUnloadNow = nullptr;
  DllRegisterServerFunction registerServer = nullptr;
  DllUnregisterServerFunction unregisterServer = nullptr;
};

// Loads (once) the server library at path. Null with the reason in error when dlopen fails.
const ServerLibrary* loadServerLibrary(const std::filesystem::path& path, std::string* error = nullptr);

// The path the class is registered with; REGDB_E_CLASSNOTREG when it has none.
HRESULT inprocServerPath(const CLSID& clsid, std::filesystem::path* path);
// The class object of a registered class. CO_E_DLLNOTFOUND when its library cannot be loaded,
// CO_E_ERRORINDLL when it has no DllGetClassObject.
HRESULT getClassObject(const CLSID& clsid, const IID& iid, void** object);
// A new object of a registered class, aggregated when outer is given.
HRESULT createInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** object);

}  // namespace platform::com
