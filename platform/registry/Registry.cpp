/*
 * Implements the registry calls on top of the hive store, which loads or rewrites a whole hive at
 * a time. Reads normalize the key path, load the hive afresh and look in that copy, so nothing is
 * cached between calls. Writes check their names, then go through change(), which hands an edit to
 * changeHive and turns its message into a bool plus lastError(). The edit's own result decides
 * whether the file is saved at all.
 */
#include "platform/registry/Registry.h"

#include "platform/registry/HiveStore.h"

namespace platform::registry {

namespace {

// One text per thread, so a failure in one thread does not replace another's reason. A later
// success does not clear it, so it means something only right after a call returned false.
thread_local std::string lastErrorText;

const char* hiveName(Hive hive) { return hive == Hive::LocalMachine ? "HKLM" : "HKCU"; }

bool failed(std::string message) {
  lastErrorText = std::move(message);
  return false;
}

// Runs a change of one key; false with lastError() when the key name is unusable or the
// hive cannot be written. *found tells whether the edit found what it acts on.
bool change(Hive hive, const std::string& key, const std::function<bool(HiveContent&, const std::string&)>& edit,
            bool* found = nullptr) {
  // The name is checked before the hive is touched, so a bad one costs no lock and creates no
  // folder.
  const auto path = normalizeKeyPath(key);
  if (!path)
    return failed(std::string("invalid key name ") + hiveName(hive) + "\\" + key +
                  ": it holds an empty part, a line break or a NUL byte");
  bool didChange = false;
  const std::string error = changeHive(hive, [&](HiveContent& content) {
    didChange = edit(content, *path);
    return didChange;
  });
  // Set even when the save failed, so callers must look at the returned bool before they trust it.
  if (found) *found = didChange;
  if (!error.empty()) return failed(error);
  return true;
}

// A value name stands between quotes on one line of the hive file.
bool validName(Hive hive, const std::string& key, const std::string& name) {
  if (name.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos) return true;
  return failed(std::string("invalid value name \"") + name + "\" in " + hiveName(hive) + "\\" + key +
                ": it holds a line break or a NUL byte");
}

}  // namespace

std::string lastError() { return lastErrorText; }

bool keyExists(Hive hive, const std::string& key) {
  const auto path = normalizeKeyPath(key);
  // A key name that cannot be normalized simply does not exist; reads leave lastError() alone.
  return path && loadHive(hive).exists(*path);
}

bool createKey(Hive hive, const std::string& key) {
  return change(hive, key, [](HiveContent& content, const std::string& path) {
    // The empty path is the hive's root, which needs no creating; the call still succeeds.
    if (path.empty()) return false;
    // The key count tells whether create added anything. An existing key leaves it equal, so the
    // file is not rewritten.
    const auto before = content.keys().size();
    content.create(path);
    return content.keys().size() != before;
  });
}

bool deleteKey(Hive hive, const std::string& key) {
  bool found = false;
  const bool ok = change(
      hive, key, [](HiveContent& content, const std::string& path) { return content.remove(path); }, &found);
  // Only a change that went through can say the key was missing; otherwise the store's own reason
  // must stand.
  if (ok && !found) return failed(std::string("no key ") + hiveName(hive) + "\\" + key + " in " + hiveFilePath(hive));
  return ok;
}

std::vector<std::string> subKeyNames(Hive hive, const std::string& key) {
  const auto path = normalizeKeyPath(key);
  // A bad key name gives the same empty list as a key without subkeys.
  return path ? loadHive(hive).subKeyNames(*path) : std::vector<std::string>{};
}

std::vector<std::string> valueNames(Hive hive, const std::string& key) {
  const auto path = normalizeKeyPath(key);
  return path ? loadHive(hive).valueNames(*path) : std::vector<std::string>{};
}

std::optional<Value> readValue(Hive hive, const std::string& key, const std::string& name) {
  const auto path = normalizeKeyPath(key);
  if (!path) return std::nullopt;
  const HiveContent content = loadHive(hive);
  // The value is copied out because the pointer leads into content, which ends with this call.
  if (const Value* v = content.find(*path, name)) return *v;
  return std::nullopt;
}

std::optional<std::string> readString(Hive hive, const std::string& key, const std::string& name) {
  auto v = readValue(hive, key, name);
  if (!v || (v->type != kString && v->type != kExpandString)) return std::nullopt;
  return std::move(v->string);
}

std::optional<std::uint32_t> readDword(Hive hive, const std::string& key, const std::string& name) {
  const auto v = readValue(hive, key, name);
  // A dword that still has raw bytes came from a hex(4) list of the wrong size, so it has no
  // number to give.
  if (!v || v->type != kDword || !v->bytes.empty()) return std::nullopt;
  return v->dword;
}

std::optional<std::vector<std::uint8_t>> readBinary(Hive hive, const std::string& key, const std::string& name) {
  auto v = readValue(hive, key, name);
  if (!v || v->type != kBinary) return std::nullopt;
  return std::move(v->bytes);
}

bool writeValue(Hive hive, const std::string& key, const std::string& name, const Value& value) {
  if (!validName(hive, key, name)) return false;
  // This edit reports a change each time, so writing an equal value still rewrites the file.
  return change(hive, key, [&](HiveContent& content, const std::string& path) {
    content.set(path, name, value);
    return true;
  });
}

bool writeStrings(Hive hive, const std::string& key,
                  const std::vector<std::pair<std::string, std::optional<std::string>>>& values) {
  // All names are checked before the change begins, so a bad third name cannot leave the first two
  // written.
  for (const auto& [name, text] : values)
    if (!validName(hive, key, name)) return false;
  return change(hive, key, [&](HiveContent& content, const std::string& path) {
    bool changed = false;
    for (const auto& [name, text] : values) {
      if (text) {
        // A fresh Value is of type kString, so only the text needs setting.
        Value value;
        value.string = *text;
        content.set(path, name, value);
        changed = true;
      } else {
        // removeValue stands on the left so that it runs even when changed is already true; the
        // other way round, || would skip the removal after the first edit.
        changed = content.removeValue(path, name) || changed;
      }
    }
    // When each entry was a removal of a missing name, nothing is saved and the call still
    // succeeds.
    return changed;
  });
}

bool writeString(Hive hive, const std::string& key, const std::string& name, const std::string& value) {
  Value v;
  v.type = kString;
  v.string = value;
  return writeValue(hive, key, name, v);
}

bool writeDword(Hive hive, const std::string& key, const std::string& name, std::uint32_t value) {
  Value v;
  v.type = kDword;
  v.dword = value;
  return writeValue(hive, key, name, v);
}

bool writeBinary(Hive hive, const std::string& key, const std::string& name, const std::vector<std::uint8_t>& value) {
  Value v;
  v.type = kBinary;
  v.bytes = value;
  return writeValue(hive, key, name, v);
}

bool deleteValue(Hive hive, const std::string& key, const std::string& name) {
  bool found = false;
  const bool ok = change(
      hive, key, [&](HiveContent& content, const std::string& path) { return content.removeValue(path, name); },
      &found);
  // As in deleteKey, a missing value is reported only when the store itself gave no error.
  if (ok && !found)
    return failed(std::string("no value \"") + name + "\" in " + hiveName(hive) + "\\" + key + " of " +
                  hiveFilePath(hive));
  return ok;
}

}  // namespace platform::registry
