/*
 * Builds the server's registry entries as trees of keys and hands them to the platform's script
 * functions to be written or removed. Unregistering builds its scripts from the same class table
 * and functions as registering, so a key added to a script is covered both ways. The module's path
 * is turned into registry text before anything else, and both directions stop with E_FAIL when it
 * has none. The AppID goes in first and comes out last, because the class keys refer to it.
 */
#include "Tools/Ostrel/Registration.h"

#include "Tools/Ostrel/OstrelGuids.h"
#include "platform/fs/StoredPath.h"

namespace ostrel {
namespace {

using platform::com::Removal;
using platform::com::ScriptKey;
using platform::com::guidToString;

struct ClassEntry {
  int resource;
  GUID clsid;
  const char* progId;
  const char* versionIndependentProgId;
  const char* description;
  const char* threadingModel;  // null: none written
};

// Rnx2CompactRnx is single-threaded: its converter was.
constexpr ClassEntry kClasses[] = {
    {102, CLSID_Qrd2Rnx, "crv.Ostrel.Qrd2Rnx.1", "crv.Ostrel.Qrd2Rnx", "Qrd2Rnx Class", "Apartment"},
    {104, CLSID_Qrd42Rnx, "crv.Ostrel.Qrd42Rnx.1", "crv.Ostrel.Qrd42Rnx", "Qrd42Rnx Class", "Apartment"},
    {103, CLSID_Rnx2CompactRnx, "crv.Ostrel.Rnx2CompactRnx.1", "crv.Ostrel.Rnx2CompactRnx", "Rnx2CompactRnx Class",
     nullptr},
};

constexpr const char* kTypeLibraryHelp = "Corvex Qrd2Rinex Converter";
// Names the version key under TypeLib and fills the Version value of the interfaces' TypeLib keys;
// if the two differed, the interfaces would point to a version that is not registered.
constexpr const char* kTypeLibraryVersion = "1.0";
// The marshaller of dual interfaces (PSOAInterface).
constexpr const char* kDualInterfaceProxy = "{00020424-0000-0000-C000-000000000046}";

ScriptKey key(std::string name, Removal removal, std::optional<std::string> defaultValue,
              std::vector<platform::com::ScriptValue> values = {}, std::vector<ScriptKey> keys = {}) {
  return ScriptKey{std::move(name), removal, std::move(defaultValue), std::move(values), std::move(keys)};
}

ScriptKey interfaceKey(const GUID& iid, const char* name) {
  const std::string libid = guidToString(LIBID_OstrelLib);
  return key(guidToString(iid), Removal::Remove, name, {},
             {key("ProxyStubClsid", Removal::Remove, kDualInterfaceProxy),
              key("ProxyStubClsid32", Removal::Remove, kDualInterfaceProxy),
              key("TypeLib", Removal::Remove, libid, {{"Version", kTypeLibraryVersion}})});
}

// Made absolute first, since COM loads the server into client processes with other current
// directories.
std::optional<std::string> registryPath(const std::filesystem::path& module) {
  return platform::fs::storedPathText(std::filesystem::absolute(module));
}

}  // namespace

std::vector<ScriptKey> appIdScript() {
  const std::string appId = guidToString(APPID_Ostrel);
  // The AppID parent is shared with other servers, hence NoRemove; the two keys below it belong to
  // this one.
  return {key("AppID", Removal::NoRemove, std::nullopt, {},
              {key(appId, Removal::Remove, "Ostrel"),
               key("Ostrel.DLL", Removal::Remove, std::nullopt, {{"AppID", appId}})})};
}

// Looks the row up by its number: 104 passes over the 102 row and takes the second. An unknown
// number gives an empty script, not an error.
std::vector<ScriptKey> classScript(int resource, const std::string& modulePath) {
  for (const ClassEntry& entry : kClasses) {
    if (entry.resource != resource) continue;
    const std::string clsid = guidToString(entry.clsid);
    std::vector<platform::com::ScriptValue> threading;
    // Without a ThreadingModel value COM creates the class's objects in the process's main
    // single-threaded apartment.
    if (entry.threadingModel != nullptr) threading.push_back({"ThreadingModel", entry.threadingModel});
    return {
        key(entry.progId, Removal::Remove, entry.description, {}, {key("CLSID", Removal::Remove, clsid)}),
        key(entry.versionIndependentProgId, Removal::Remove, entry.description, {},
            {key("CLSID", Removal::Remove, clsid), key("CurVer", Removal::Remove, entry.progId)}),
        key("CLSID", Removal::NoRemove, std::nullopt, {},
            {key(clsid, Removal::ForceRemove, entry.description, {{"AppID", guidToString(APPID_Ostrel)}},
                 {key("ProgID", Removal::Remove, entry.progId),
                  key("VersionIndependentProgID", Removal::Remove, entry.versionIndependentProgId),
                  key("Programmable", Removal::ForceRemove, std::nullopt),
                  key("InprocServer32", Removal::Remove, modulePath, threading),
                  key("TypeLib", Removal::Remove, guidToString(LIBID_OstrelLib))})}),
    };
  }
  return {};
}

std::vector<ScriptKey> typeLibraryScript(const std::string& modulePath) {
  // Keeps the trailing slash: "/opt/x.dll" gives "/opt/". Without any '/', npos + 1 wraps to 0 and
  // the folder is empty.
  const std::string folder = modulePath.substr(0, modulePath.find_last_of('/') + 1);
  return {
      key("TypeLib", Removal::NoRemove, std::nullopt, {},
          {key(guidToString(LIBID_OstrelLib), Removal::Remove, std::nullopt, {},
               {key(kTypeLibraryVersion, Removal::Remove, kTypeLibraryHelp, {},
                    {key("0", Removal::Remove, std::nullopt, {}, {key("win32", Removal::Remove, modulePath)}),
                     key("FLAGS", Removal::Remove, "0"), key("HELPDIR", Removal::Remove, folder)})})}),
      key("Interface", Removal::NoRemove, std::nullopt, {},
          {interfaceKey(IID_IQrd2Rnx, "IQrd2Rnx"), interfaceKey(IID_IRnx2CompactRnx, "IRnx2CompactRnx")}),
  };
}

HRESULT registerServer(const std::filesystem::path& module) {
  const auto path = registryPath(module);
  if (!path) return E_FAIL;
  HRESULT result = platform::com::registerScript(appIdScript());
  // After a failure the loop runs on without registering, so result keeps the first error.
  for (const ClassEntry& entry : kClasses)
    if (SUCCEEDED(result)) result = platform::com::registerScript(classScript(entry.resource, *path));
  if (SUCCEEDED(result)) result = platform::com::registerScript(typeLibraryScript(*path));
  return result;
}

HRESULT unregisterServer(const std::filesystem::path& module) {
  const auto path = registryPath(module);
  if (!path) return E_FAIL;
  HRESULT result = S_OK;
  // A failure does not stop the removal: the remaining classes and the library are still tried,
  // while result holds the first error.
  for (const ClassEntry& entry : kClasses) {
    const HRESULT removed = platform::com::unregisterScript(classScript(entry.resource, *path));
    if (SUCCEEDED(result)) result = removed;
  }
  const HRESULT library = platform::com::unregisterScript(typeLibraryScript(*path));
  if (SUCCEEDED(result)) result = library;
  // The AppID stays while a class key naming it may still be there.
  if (SUCCEEDED(result)) result = platform::com::unregisterScript(appIdScript());
  return result;
}

}  // namespace ostrel
