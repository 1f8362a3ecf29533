#include "platform/ui/MenuResource.h"

#include <map>
#include <mutex>

namespace platform::ui {

namespace {

std::mutex& menusMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<unsigned, std::vector<MenuItem>>& menus() {
  static std::map<unsigned, std::vector<MenuItem>> registered;
  return registered;
}

}  // namespace

void registerMenu(unsigned menuId, std::vector<MenuItem> items) {
  std::lock_guard lock(menusMutex());
  menus()[menuId] = std::move(items);
}

MenuItem menuCommand(int id, const char* text) { return {id, QString::fromUtf8(text), {}}; }

MenuItem menuPopup(const char* text, std::vector<MenuItem> items) { return {0, QString::fromUtf8(text), std::move(items)}; }

MenuItem menuSeparator() { return {}; }

const std::vector<MenuItem>* findMenu(unsigned menuId) {
  std::lock_guard lock(menusMutex());
  auto it = menus().find(menuId);
  return it == menus().end() ? nullptr : &it->second;
}

}  // namespace platform::ui
