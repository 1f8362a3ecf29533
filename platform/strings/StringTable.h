#pragma once
// Per-module string tables, as each program and library kept its texts in its own resources.
// A table is generated at build time from a text file (see cmake/TerrakStrings.cmake):
//
//     # comment
//     1010<TAB>无法打开文件 %1
//     61566<TAB>Value too large\nfor the word
//
// one id and one UTF-8 text per line, with \n, \t and \\ escapes. The generated source
// gives the module a function returning its table, which registers it on first call.
//
// The current resource module (AfxSetResourceHandle) is process-wide: a library switches
// to its own table while its texts and dialogs are in use with ResourceModuleSwitch, a
// counted guard that restores the previous module when the outermost guard ends.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace platform::strings {

struct StringEntry {
  unsigned id;
  const char* text;  // UTF-8
};

class StringTable {
 public:
  // entries sorted by id (the generator sorts them and refuses duplicates).
  StringTable(std::string_view module, std::span<const StringEntry> entries);
  const std::string& module() const { return module_; }
  // nullptr when the id is not in the table.
  const char* find(unsigned id) const;
  std::span<const StringEntry> entries() const { return entries_; }

 private:
  std::string module_;
  std::span<const StringEntry> entries_;
};

void registerTable(const StringTable& table);
const StringTable* findTable(std::string_view module);

// The current resource module; the first table registered becomes current when none is.
void setCurrentModule(std::string_view module);
std::string currentModule();

// UTF-8 text of id in the current module (or in module); "" when missing.
std::string loadString(unsigned id);
std::string loadString(std::string_view module, unsigned id);
// The same in code page 936, for engines.
std::string loadStringGbk(unsigned id);
std::string loadStringGbk(std::string_view module, unsigned id);

// Inserts arguments as the Windows message functions do: %1 to %9 replaced by the
// argument of that number, "%%" gives "%", a %n without an argument is left as it is.
std::string insertArgs(std::string_view pattern, std::initializer_list<std::string_view> args);

class ResourceModuleSwitch {
 public:
  explicit ResourceModuleSwitch(std::string_view module);
  ~ResourceModuleSwitch();
  ResourceModuleSwitch(const ResourceModuleSwitch&) = delete;
  ResourceModuleSwitch& operator=(const ResourceModuleSwitch&) = delete;
  // How many switches are active in this process (for tests of the counted guard).
  static int depth();
};

}  // namespace platform::strings
