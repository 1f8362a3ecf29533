#pragma once
// A server's registry entries as a tree of keys under HKEY_CLASSES_ROOT, which is kept as
// HKLM\SOFTWARE\Classes. Registering writes every key and value; unregistering follows each
// key's removal rule: a kept key (NoRemove) stays and only what the script lists inside it
// goes, a ForceRemove key goes whole, any other key goes after its listed subkeys and values
// when no other subkey is left in it.

#include "platform/com/HResult.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::com {

inline constexpr const char* kClassesRootKey = "SOFTWARE\\Classes";

enum class Removal { Remove, NoRemove, ForceRemove };

struct ScriptValue {
  std::string name;
  std::string text;
};

struct ScriptKey {
  std::string name;
  Removal removal = Removal::Remove;
  std::optional<std::string> defaultValue;
  std::vector<ScriptValue> values;
  std::vector<ScriptKey> keys;
};

// E_ACCESSDENIED when the registry cannot be written (platform::registry::lastError says why);
// registering stops at the first failure.
HRESULT registerScript(const std::vector<ScriptKey>& keys);
HRESULT unregisterScript(const std::vector<ScriptKey>& keys);

}  // namespace platform::com
