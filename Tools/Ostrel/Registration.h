#pragma once
// The server's registry entries under HKEY_CLASSES_ROOT: the AppID (script 101), one script
// per class (Qrd2Rnx 102, Rnx2CompactRnx 103, Qrd42Rnx 104) and the type library's key with
// its two interfaces. The server's path is the InprocServer32 of every class.

#include "platform/com/RegistryScript.h"

#include <filesystem>
#include <vector>

namespace ostrel {

std::vector<platform::com::ScriptKey> appIdScript();
// By resource number 102, 103 or 104; modulePath as registry text.
std::vector<platform::com::ScriptKey> classScript(int resource, const std::string& modulePath);
std::vector<platform::com::ScriptKey> typeLibraryScript(const std::string& modulePath);

// Script 101, the classes in the order Qrd2Rnx, Qrd42Rnx, Rnx2CompactRnx, then the type
// library; the first failure. The path is registered as text that leads back to the module (a
// folder named in GBK bytes keeps them); E_FAIL where no text does: a part the registry's code
// page cannot hold, a folder named in GBK bytes beside its UTF-8 twin.
HRESULT registerServer(const std::filesystem::path& module);
// The classes and the type library, then, when that succeeded, script 101; the first failure.
HRESULT unregisterServer(const std::filesystem::path& module);

}  // namespace ostrel
