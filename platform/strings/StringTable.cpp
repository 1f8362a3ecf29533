/*
 * Finds texts by module name and numeric id in one registry shared by the whole process and
 * guarded by a mutex. Tables enter through registerTable; a load without a module first asks for
 * the current one and then looks the id up there. The registry holds pointers, so a registered
 * table and its entries must stay alive as long as texts may be loaded. ResourceModuleSwitch
 * objects share one stack of saved names and must therefore end in the reverse order of their
 * creation.
 */
#include "platform/strings/StringTable.h"

#include "platform/text/Codepage.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace platform::strings {
namespace {

struct Registry {
  std::mutex mutex;
  // std::less<> lets a string_view be looked up without building a std::string. The tables are not
  // owned.
  std::map<std::string, const StringTable*, std::less<>> tables;
  // Empty means no module yet. The name need not belong to a registered table; loads then give "".
  std::string current;
  // The module that was current when each active switch began, innermost last.
  std::vector<std::string> savedBySwitches;
};

// Never destroyed: texts may still be loaded by other objects' destructors at exit.
Registry& registry() {
  static Registry* instance = new Registry;
  return *instance;
}

// The text pointer is used after the lock is released, which works because it points into the
// table and not into the map.
const char* findIn(std::string_view module, unsigned id) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const auto it = r.tables.find(module);
  return it == r.tables.end() ? nullptr : it->second->find(id);
}

}  // namespace

StringTable::StringTable(std::string_view module, std::span<const StringEntry> entries)
    : module_(module), entries_(entries) {}

const char* StringTable::find(unsigned id) const {
  // Binary search, so unsorted entries would be missed. It stops at the first id not below the one
  // sought: among 7, 300 and 1010, a search for 8 stops at 300, hence the comparison that follows.
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                   [](const StringEntry& entry, unsigned key) { return entry.id < key; });
  return (it != entries_.end() && it->id == id) ? it->text : nullptr;
}

void registerTable(const StringTable& table) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // A second table of the same module name replaces the first.
  r.tables[table.module()] = &table;
  if (r.current.empty()) r.current = table.module();
}

const StringTable* findTable(std::string_view module) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const auto it = r.tables.find(module);
  return it == r.tables.end() ? nullptr : it->second;
}

void setCurrentModule(std::string_view module) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.current = std::string(module);
}

std::string currentModule() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.current;
}

// The lock is taken twice in turn, not held across both steps, because the mutex is not recursive.
std::string loadString(unsigned id) { return loadString(currentModule(), id); }

std::string loadString(std::string_view module, unsigned id) {
  const char* text = findIn(module, id);
  return text != nullptr ? std::string(text) : std::string();
}

std::string loadStringGbk(unsigned id) { return text::utf8ToGbk(loadString(id)); }

std::string loadStringGbk(std::string_view module, unsigned id) { return text::utf8ToGbk(loadString(module, id)); }

std::string insertArgs(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A percent sign at the very end has nothing after it and is copied as it is.
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      out += pattern[i];
      continue;
    }
    // One digit is read, so "%10" is argument 1 followed by a 0. Inserted text goes straight to
    // the output and is never scanned.
    const char next = pattern[i + 1];
    if (next == '%') {
      out += '%';
      ++i;
    } else if (next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < args.size()) {
      out.append(*(args.begin() + (next - '1')));
      ++i;
    } else {
      // Just the sign is written; the next round copies the character after it.
      out += '%';
    }
  }
  return out;
}

ResourceModuleSwitch::ResourceModuleSwitch(std::string_view module) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // Saved before the change under the same lock, so no other thread's switch can come between.
  r.savedBySwitches.push_back(r.current);
  r.current = std::string(module);
}

ResourceModuleSwitch::~ResourceModuleSwitch() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // Each switch puts back what it found, so when the outermost one ends the module
  // current before any switch is current again.
  r.current = r.savedBySwitches.back();
  r.savedBySwitches.pop_back();
}

int ResourceModuleSwitch::depth() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return static_cast<int>(r.savedBySwitches.size());
}

}  // namespace platform::strings
