#pragma once
// Menu resources by id, as LoadMenu found them in a module's resources: a program or
// library registers each of its menus once at start-up; pop-up menus and frames build
// their menus from them.

#include <QString>
#include <vector>

namespace platform::ui {

struct MenuItem {
  int id = 0;                      // command id; 0 with no text is a separator
  QString text;                    // "&Delete\tDel": '&' marks the access key, '\t' the shortcut text
  std::vector<MenuItem> subItems;  // a pop-up entry when not empty
  bool separator() const { return id == 0 && text.isEmpty() && subItems.empty(); }
};

// A menu given again from another source file replaces the first (the last one given is
// found) and the id is kept as a collision: two modules meant different menus by one id.
void registerMenu(unsigned menuId, std::vector<MenuItem> items, const char* file = __builtin_FILE());
// The ids registered from more than one source file with different entries, in id order.
std::vector<unsigned> menuIdCollisions();
// Entries for menus written in code (texts UTF-8).
MenuItem menuCommand(int id, const char* text);
MenuItem menuPopup(const char* text, std::vector<MenuItem> items);
MenuItem menuSeparator();
// Null when no menu of that id is registered.
const std::vector<MenuItem>* findMenu(unsigned menuId);

}  // namespace platform::ui
