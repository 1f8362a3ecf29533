/*
 * Keeps the program's menus in a table keyed by menu id and puts the popup that fits the current
 * selection into a menu bar. RegisterMenus fills the table and has to run before ProgramMenu or
 * MergeDataPopup can find a menu. A merge goes from the selection kind through DataMenuOf to a
 * menu id, copies that menu, trims the copy by the manager's state and writes it over the bar
 * entry just before ID_MERGE_MARK. The registered menus are not changed by this, so each merge
 * starts from the full popup.
 */
#include "codelist/application/KdrMenus.h"

#include "codelist/application/KdrIds.h"
#include "platform/ui/CommandTarget.h"

#include <algorithm>
#include <map>

namespace kdrapp {
namespace {

namespace ui = platform::ui;
using ui::MenuItem;

MenuItem item(int id, const char* text) { return ui::menuCommand(id, text); }
MenuItem popup(const char* text, std::vector<MenuItem> items) { return ui::menuPopup(text, std::move(items)); }
MenuItem separator() { return ui::menuSeparator(); }
// A plain entry of the menu bar, replaced by the merge.
MenuItem plainData() { return ui::menuCommand(0, "数据"); }

// The program's menus: its own resources, apart from the menus the code-list library gives
// under the same ids (its attribute menus are 134 and 136 too).
std::map<unsigned, std::vector<MenuItem>>& programMenus() {
  // Built on the first call and shared by all later ones, so it exists whenever registration or a
  // lookup asks for it.
  static std::map<unsigned, std::vector<MenuItem>> menus;
  return menus;
}

void registerMenu(unsigned menuId, std::vector<MenuItem> items) { programMenus()[menuId] = std::move(items); }

// Looks at the top level of items only; an entry inside a submenu needs removeFromFirstSubmenu.
bool removeId(std::vector<MenuItem>& items, int id) {
  const auto before = items.size();
  items.erase(std::remove_if(items.begin(), items.end(), [id](const MenuItem& entry) { return entry.id == id; }),
              items.end());
  return items.size() != before;
}

// Stops at the first entry with subitems, whether or not id was in it, so later submenus stay
// whole.
void removeFromFirstSubmenu(std::vector<MenuItem>& items, int id) {
  for (MenuItem& entry : items)
    if (!entry.subItems.empty()) {
      removeId(entry.subItems, id);
      return;
    }
}

}  // namespace

void RegisterMenus() {
  const MenuItem view = popup("查看", {item(ui::ID_VIEW_TOOLBAR, "(&T)工具栏"), item(ui::ID_VIEW_STATUS_BAR, "(&S)状态栏")});
  const MenuItem help = popup("帮助", {item(ui::ID_APP_ABOUT, "说明...")});
  registerMenu(IDR_MAINFRAME,
                   {popup("(&F)文件", {item(ui::ID_FILE_NEW, "(&N)新文件\tCtrl+N"), item(ui::ID_FILE_OPEN, "(&O)打开...\tCtrl+O"),
                                       separator(), item(ui::ID_FILE_PRINT_SETUP, "打印设置..."),
                                       item(ui::ID_FILE_PAGE_SETUP, "页面设置..."), separator(),
                                       item(ui::ID_FILE_MRU_FILE1, "最近文件"), separator(), item(ui::ID_APP_EXIT, "(&X)退出")}),
                    view, plainData(), help});
  // The plain data entry is at index 3 here and the mark right behind it at index 4;
  // MergeDataPopup depends on the two being neighbours. IDR_MAINFRAME has no mark, so a merge into
  // that bar returns false.
  registerMenu(
      IDR_KDRTYPE,
      {popup("(&F)文件", {item(ui::ID_FILE_NEW, "(&N)新文件\tCtrl+N"), item(ui::ID_FILE_OPEN, "(&O)打开...\tCtrl+O"),
                          item(ui::ID_FILE_CLOSE, "(&C)关闭"), item(ui::ID_FILE_SAVE, "(&S)保存\tCtrl+S"),
                          item(ui::ID_FILE_SAVE_AS, "(&A)另存为..."), separator(), item(ui::ID_FILE_PRINT, "(&P)打印...\tCtrl+P"),
                          item(ui::ID_FILE_PRINT_SETUP, "打印设置..."), item(ui::ID_FILE_PAGE_SETUP, "页面设置..."),
                          separator(), item(ui::ID_FILE_MRU_FILE1, "最近文件"), separator(), item(ui::ID_APP_EXIT, "(&X)退出")}),
       popup("编辑", {item(ui::ID_EDIT_CUT, "(&T)剪切\tCtrl+X"), item(ui::ID_EDIT_COPY, "(&C)复制\tCtrl+C"),
                      item(ui::ID_EDIT_PASTE, "(&P)粘贴\tCtrl+V")}),
       view, plainData(), MenuItem{ID_MERGE_MARK, QString(), {}},
       popup("(&W)窗口", {item(ui::ID_WINDOW_CASCADE, "(&C)层叠"), item(ui::ID_WINDOW_TILE_HORZ, "(&T)平铺"),
                          item(ui::ID_WINDOW_ARRANGE, "(&A)排列图标")}),
       help});
  // MergeDataPopup erases some first entries by position, so the order inside these popups
  // matters: the submenu must stay first in both code-list menus, and the separator must follow
  // the three editing entries in IDR_ATTRIBUTE.
  registerMenu(IDR_CODELIST_LAYERS, {popup("(&N)新文件", {item(ID_LAYER_ADD, "新层...")}),
                                         item(ID_CODELIST_DELETE, "删除"), separator(),
                                         item(ID_CODELIST_PROPERTIES, "属性..."), item(ID_DISPLAY_LAYER, "显示层")});
  registerMenu(IDR_CODELIST_NO_LAYERS, {popup("(&N)新文件", {item(ID_CODE_ADD, "新的代码...")}),
                                            item(ID_CODELIST_DELETE, "删除"), separator(),
                                            item(ID_CODELIST_PROPERTIES, "属性..."), item(ID_DISPLAY_LAYER, "显示层")});
  registerMenu(IDR_CODE, {popup("(&N)新文件", {item(ID_CODE_ADD, "新的代码..."), item(ID_ATTRIBUTE_ADD, "新的属性...")}),
                              item(ID_CODE_INSERT, "插入..."), item(ID_CODE_DELETE, "删除"), separator(),
                              item(ID_CODE_PROPERTIES, "属性..."), item(ID_DISPLAY_LAYER, "显示层")});
  registerMenu(IDR_LAYER, {popup("(&N)新文件", {item(ID_LAYER_ADD, "New &Layer..."), item(ID_CODE_ADD, "New &Code...")}),
                               item(ID_LAYER_INSERT, "插入..."), item(ID_LAYER_DELETE, "删除"), separator(),
                               item(ID_LAYER_PROPERTIES, "属性..."), item(ID_DISPLAY_LAYER, "显示层")});
  registerMenu(IDR_ATTRIBUTE, {item(ID_ATTRIBUTE_ADD, "(&N)新文件"), item(ID_ATTRIBUTE_INSERT, "插入..."),
                                   item(ID_ATTRIBUTE_DELETE, "删除"), separator(),
                                   item(ID_ATTRIBUTE_PROPERTIES, "属性..."), item(ID_DISPLAY_LAYER, "显示层")});
  registerMenu(IDR_NOTHING_SELECTED, {item(ID_IMPORT, "导入..."), item(ID_EXPORT, "导出...")});
}

const std::vector<MenuItem>* ProgramMenu(unsigned menuId) {
  auto it = programMenus().find(menuId);
  return it == programMenus().end() ? nullptr : &it->second;
}

// Kinds 6 to 10 share the menus of kinds 1 to 5; MergeDataPopup then trims 6 to 9 further.
unsigned DataMenuOf(int kind) {
  switch (kind) {
    case 1: case 6: return IDR_CODELIST_LAYERS;
    case 2: case 7: return IDR_CODELIST_NO_LAYERS;
    case 3: case 8: return IDR_LAYER;
    case 4: case 9: return IDR_CODE;
    case 5: case 10: return IDR_ATTRIBUTE;
    default: return IDR_NOTHING_SELECTED;
  }
}

bool MergeDataPopup(std::vector<MenuItem>& bar, int kind, const std::optional<ManagerState>& manager) {
  const unsigned menuId = DataMenuOf(kind);
  // Starting at 1 keeps mark - 1 a valid index; a mark in the very first place counts as not
  // found.
  std::size_t mark = 1;
  while (mark < bar.size() && bar[mark].id != static_cast<int>(ID_MERGE_MARK)) ++mark;
  if (mark >= bar.size()) return false;
  const std::size_t position = mark - 1;
  const std::vector<MenuItem>* loaded = ProgramMenu(menuId);
  if (loaded == nullptr) return false;
  // A copy, because the removals below would otherwise change the registered menu for later
  // merges.
  std::vector<MenuItem> items = *loaded;
  // Without a manager the popup goes in untrimmed, its ID_DISPLAY_LAYER entry included.
  if (manager) {
    removeId(items, ID_DISPLAY_LAYER);
    if (menuId == IDR_ATTRIBUTE && !manager->attrNameEditOn) {
      for (int id : {ID_ATTRIBUTE_ADD, ID_ATTRIBUTE_INSERT, ID_ATTRIBUTE_DELETE}) removeId(items, id);
      // With the three editing entries gone the separator is first; erasing it leaves only the
      // properties entry.
      if (!items.empty()) items.erase(items.begin());
    }
    if (menuId == IDR_CODE && !manager->attrNameEditOn) removeFromFirstSubmenu(items, ID_ATTRIBUTE_ADD);
    // The first entry is the submenu for new items, so the popup now begins with the delete entry.
    if ((kind == 6 || kind == 7) && !items.empty()) items.erase(items.begin());
    if (kind == 8) removeFromFirstSubmenu(items, ID_CODE_ADD);
    // Kind 9 loses this entry whatever attrNameEditOn says; if the step for IDR_CODE already took
    // it, nothing happens here.
    if (kind == 9) removeFromFirstSubmenu(items, ID_ATTRIBUTE_ADD);
  }
  bar[position] = MenuItem{0, bar[position].text, std::move(items)};
  return true;
}

}  // namespace kdrapp
