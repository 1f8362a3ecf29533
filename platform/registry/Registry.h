#pragma once
// The registry: two hives, HKLM and HKCU, each a text file in the REGEDIT4 export format
// ("HKLM.reg", "HKCU.reg") in the folder TERRAK_REGISTRY_DIR (default
// ~/.config/Terrak/registry). Key paths use backslashes ("SOFTWARE\Terrak\Gradia"); key and
// value names are matched without regard to case; the empty value name is the key's default
// value ("@"). Reads never write. Writes are a locked read-modify-write of the hive file
// finished by an atomic rename, so a value written by one process is read by the next.
// Texts are bytes (GBK) stored as they are.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::registry {

enum class Hive { LocalMachine, CurrentUser };

// The Windows value types the suite uses; others are kept as raw bytes of their type.
enum : std::uint32_t { kString = 1, kExpandString = 2, kBinary = 3, kDword = 4, kMultiString = 7 };

struct Value {
  std::uint32_t type = kString;
  std::string string;               // kString, kExpandString
  std::uint32_t dword = 0;          // kDword
  std::vector<std::uint8_t> bytes;  // kBinary and any other type
};

// The folder holding the hive files (created when a write needs it).
std::string registryFolder();

bool keyExists(Hive hive, const std::string& key);
bool createKey(Hive hive, const std::string& key);
// Removes the key with all its subkeys and values. False when it did not exist.
bool deleteKey(Hive hive, const std::string& key);
std::vector<std::string> subKeyNames(Hive hive, const std::string& key);
std::vector<std::string> valueNames(Hive hive, const std::string& key);

std::optional<Value> readValue(Hive hive, const std::string& key, const std::string& name);
std::optional<std::string> readString(Hive hive, const std::string& key, const std::string& name);
std::optional<std::uint32_t> readDword(Hive hive, const std::string& key, const std::string& name);
std::optional<std::vector<std::uint8_t>> readBinary(Hive hive, const std::string& key,
                                                    const std::string& name);

// Writes create the key path as needed. False (with lastError()) when the hive cannot be written.
bool writeValue(Hive hive, const std::string& key, const std::string& name, const Value& value);
bool writeString(Hive hive, const std::string& key, const std::string& name, const std::string& value);
bool writeDword(Hive hive, const std::string& key, const std::string& name, std::uint32_t value);
bool writeBinary(Hive hive, const std::string& key, const std::string& name,
                 const std::vector<std::uint8_t>& value);
bool deleteValue(Hive hive, const std::string& key, const std::string& name);
// Several string values of one key as one change: each name set to its text, or removed
// when it has none, in one locked write; a failure writes none of them.
bool writeStrings(Hive hive, const std::string& key,
                  const std::vector<std::pair<std::string, std::optional<std::string>>>& values);

// The reason of this thread's last failed write, naming the hive file.
std::string lastError();

}  // namespace platform::registry
