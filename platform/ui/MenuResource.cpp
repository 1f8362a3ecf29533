/*
 * Holds the registered menus in one map from id to entries and source file, with a set of ids that
 * were given conflicting entries. Registering, finding and listing collisions all take the same
 * mutex.
 */
#include "platform/ui/MenuResource.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace platform::ui {

namespace {

// Built on first use, like the two containers below, so static initializers in other source files
// can register in whatever order they run.
std::mutex& menusMutex() {
  static std::mutex mutex;
  return mutex;
}

struct Registered {
  std::vector<MenuItem> items;
  std::string file;
};

std::map<unsigned, Registered>& menus() {
  static std::map<unsigned, Registered> registered;
  return registered;
}

std::set<unsigned>& collisions() {
  static std::set<unsigned> ids;
  return ids;
}

bool sameItems(const std::vector<MenuItem>& a, const std::vector<MenuItem>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].id != b[i].id || a[i].text != b[i].text || !sameItems(a[i].subItems, b[i].subItems)) return false;
  return true;
}

}  // namespace

void registerMenu(unsigned menuId, std::vector<MenuItem> items, const char* file) {
  std::lock_guard lock(menusMutex());
  auto it = menus().find(menuId);
  // Registering again from the same file replaces the entries without counting as a collision.
  if (it != menus().end() && it->second.file != file && !sameItems(it->second.items, items))
    collisions().insert(menuId);
  menus()[menuId] = Registered{std::move(items), file};
}

std::vector<unsigned> menuIdCollisions() {
  std::lock_guard lock(menusMutex());
  return {collisions().begin(), collisions().end()};
}

MenuItem menuCommand(int id, const char* text) { return {id, QString::fromUtf8(text), {}}; }

MenuItem menuPopup(const char* text, std::vector<MenuItem> items) { return {0, QString::fromUtf8(text), std::move(items)}; }

MenuItem menuSeparator() { return {}; }

// The pointer outlives the lock: map nodes do not move, but registering the same id again
// overwrites the vector it points to.
const std::vector<MenuItem>* findMenu(unsigned menuId) {
  std::lock_guard lock(menusMutex());
  auto it = menus().find(menuId);
  return it == menus().end() ? nullptr : &it->second.items;
}

}  // namespace platform::ui
