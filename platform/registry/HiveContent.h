#pragma once
// One registry hive in memory: its keys in file order, each with its values in the order
// they were written. Key paths are full ("HKEY_LOCAL_MACHINE\SOFTWARE\Terrak"); names are
// matched without regard to ASCII case and keep the spelling they were created with.

#include "platform/registry/Registry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

struct NamedValue {
  std::string name;  // "" is the key's default value
  Value value;
};

struct HiveKey {
  std::string path;
  std::vector<NamedValue> values;
};

class HiveContent {
 public:
  explicit HiveContent(std::string rootName) : root_(std::move(rootName)) {}
  const std::string& rootName() const { return root_; }

  // A key below the root, e.g. "SOFTWARE\Terrak"; "" is the root itself.
  bool exists(std::string_view key) const;
  std::vector<std::string> subKeyNames(std::string_view key) const;
  std::vector<std::string> valueNames(std::string_view key) const;
  const Value* find(std::string_view key, std::string_view name) const;

  void create(std::string_view key);
  bool remove(std::string_view key);
  void set(std::string_view key, std::string_view name, const Value& value);
  bool removeValue(std::string_view key, std::string_view name);

  // For the reader and the writer.
  std::vector<HiveKey>& keys() { return keys_; }
  const std::vector<HiveKey>& keys() const { return keys_; }

 private:
  std::string fullPath(std::string_view key) const;
  std::optional<std::size_t> indexOf(std::string_view fullPath) const;
  std::size_t insertionPointBelow(std::string_view fullPath) const;
  HiveKey& ensure(std::string_view fullPath);

  std::string root_;
  std::vector<HiveKey> keys_;
};

// "A\B\" and "\A\B" name "A\B"; nullopt when a part of the path is empty ("A\\B") or the
// path holds a line break or NUL, which the hive file could not keep.
std::optional<std::string> normalizeKeyPath(std::string_view key);

// True when path is below (not equal to) ancestor, compared without regard to case.
bool isBelow(std::string_view path, std::string_view ancestor);

}  // namespace platform::registry
