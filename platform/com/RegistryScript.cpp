/*
 * Walks a tree of script keys depth first and carries it out on the local machine hive, starting
 * below kClassesRootKey. Registering makes a parent before its children; unregistering clears the
 * children before it decides about the parent. Writing ends at the first failure, while removal
 * goes on through the rest and reports the first failure it met.
 */
#include "platform/com/RegistryScript.h"

#include "platform/registry/Registry.h"

namespace platform::com {
namespace {

using platform::registry::Hive;

HRESULT writeKey(const std::string& parent, const ScriptKey& key) {
  const std::string path = parent + "\\" + key.name;
  // An existing ForceRemove key goes before it is made again, so subkeys and values that the
  // script does not list do not survive a new registration.
  if (key.removal == Removal::ForceRemove) platform::registry::deleteKey(Hive::LocalMachine, path);
  if (!platform::registry::createKey(Hive::LocalMachine, path)) return E_ACCESSDENIED;
  if (key.defaultValue && !platform::registry::writeString(Hive::LocalMachine, path, "", *key.defaultValue))
    return E_ACCESSDENIED;
  for (const ScriptValue& value : key.values)
    if (!platform::registry::writeString(Hive::LocalMachine, path, value.name, value.text)) return E_ACCESSDENIED;
  for (const ScriptKey& subkey : key.keys) {
    const HRESULT written = writeKey(path, subkey);
    if (FAILED(written)) return written;
  }
  return S_OK;
}

HRESULT removeKey(const std::string& parent, const ScriptKey& key) {
  const std::string path = parent + "\\" + key.name;
  // A key that is already gone counts as removed, so unregistering twice succeeds.
  if (!platform::registry::keyExists(Hive::LocalMachine, path)) return S_OK;
  if (key.removal == Removal::ForceRemove) {
    return platform::registry::deleteKey(Hive::LocalMachine, path) ? S_OK : E_ACCESSDENIED;
  }
  HRESULT result = S_OK;
  // Subkeys go first, or the check for remaining subkeys below would find the script's own and
  // keep this key.
  for (const ScriptKey& subkey : key.keys) {
    const HRESULT removed = removeKey(path, subkey);
    // Once result holds a failure, later results no longer replace it.
    if (SUCCEEDED(result)) result = removed;
  }
  for (const ScriptValue& value : key.values) {
    const bool present = platform::registry::readValue(Hive::LocalMachine, path, value.name).has_value();
    if (present && !platform::registry::deleteValue(Hive::LocalMachine, path, value.name) && SUCCEEDED(result))
      result = E_ACCESSDENIED;
  }
  if (key.removal == Removal::NoRemove) return result;
  // Only subkeys keep the key alive; values that the script does not list go with it.
  if (!platform::registry::subKeyNames(Hive::LocalMachine, path).empty()) return result;
  if (!platform::registry::deleteKey(Hive::LocalMachine, path) && SUCCEEDED(result)) result = E_ACCESSDENIED;
  return result;
}

}  // namespace

HRESULT registerScript(const std::vector<ScriptKey>& keys) {
  for (const ScriptKey& key : keys) {
    const HRESULT written = writeKey(kClassesRootKey, key);
    if (FAILED(written)) return written;
  }
  return S_OK;
}

HRESULT unregisterScript(const std::vector<ScriptKey>& keys) {
  HRESULT result = S_OK;
  for (const ScriptKey& key : keys) {
    const HRESULT removed = removeKey(kClassesRootKey, key);
    if (SUCCEEDED(result)) result = removed;
  }
  return result;
}

}  // namespace platform::com
