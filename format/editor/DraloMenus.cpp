#include "format/editor/DraloMenus.h"

#include "format/editor/DraloCommands.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/MenuResource.h"

namespace dralo {

namespace {

using platform::ui::MenuItem;
namespace ui = platform::ui;

MenuItem separator() { return MenuItem{}; }
MenuItem item(int id, const char* text) { return MenuItem{id, QString::fromUtf8(text), {}}; }
MenuItem popup(const char* text, std::vector<MenuItem> items) {
  return MenuItem{0, QString::fromUtf8(text), std::move(items)};
}

MenuItem viewMenu() {
  return popup("(&V)查看", {item(ui::ID_VIEW_TOOLBAR, "工具条"), item(ui::ID_VIEW_STATUS_BAR, "状态条")});
}

MenuItem helpMenu() { return popup("(&H)帮助", {item(ui::ID_APP_ABOUT, "说明...")}); }

}  // namespace

void registerMenus() {
  ui::registerMenu(
      IDR_MAINFRAME,
      {popup("(&F)文件", {item(ui::ID_FILE_NEW, "(&N)新文件\tStrg+N"), item(ui::ID_FILE_OPEN, "(&O)打开...\tStrg+O"),
                          separator(), item(ui::ID_FILE_PRINT_SETUP, "打印机设置"), separator(),
                          item(ID_RECENT_FILES, "打开文档"), separator(), item(ui::ID_APP_EXIT, "(&x)退出")}),
       viewMenu(), helpMenu()});
  ui::registerMenu(
      IDR_FORMAT,
      {popup("(&F)文件", {item(ui::ID_FILE_NEW, "(&N)新文件\tStrg+N"), item(ui::ID_FILE_OPEN, "(&O)打开...\tStrg+O"),
                          item(ui::ID_FILE_CLOSE, "(&C)关闭"), item(ui::ID_FILE_SAVE, "(&S)保存\tStrg+S"),
                          item(ui::ID_FILE_SAVE_AS, "另存为…"), separator(), item(ID_RECENT_FILES, "打开文档"),
                          separator(), item(ui::ID_APP_EXIT, "(&x)退出")}),
       viewMenu(),
       popup("(&M)格式", {item(ID_ASSIGN_APPLICATIONS, "分配软件"),
                          popup("字串池...", {item(ID_POOL_LOAD, "加载"), item(ID_POOL_SAVE, "(&S)保存")}), separator(),
                          item(ID_FORMAT_EXPORT_PREVIEW, "输出预览..."), item(ID_FORMAT_PROPERTIES, "属性")}),
       popup("(&O)选项", {item(ID_FORMAT_SETTINGS, "格式"), item(ID_VARIABLE_DEFAULTS, "&默认")}),
       popup("(&W)窗口", {item(ui::ID_WINDOW_NEW, "新窗口"), item(ui::ID_WINDOW_CASCADE, "(&d)叠置"),
                          item(ui::ID_WINDOW_TILE_HORZ, "(&T)排列"), item(ui::ID_WINDOW_ARRANGE, "(&r)排图标")}),
       helpMenu()});
  ui::registerMenu(IDR_FORMAT_PREVIEW,
                   {popup("(&F)文件", {item(ui::ID_FILE_CLOSE, "(&C)关闭"), item(ui::ID_FILE_PRINT, "打印"),
                                       separator(), item(ui::ID_APP_EXIT, "(&x)退出")})});
  ui::registerMenu(IDR_TREE_CONTEXT,
                   {popup("", {item(ID_ASSIGN_APPLICATIONS, "分配软件..."), item(ID_POOL_LOAD, "加载"),
                               item(ID_POOL_SAVE, "(&S)保存"), item(ID_CLEAR_STRING, "清除字串"), separator(),
                               item(ID_FORMAT_EXPORT_PREVIEW, "输出预览..."), separator(),
                               item(ID_FORMAT_SETTINGS, "格式"), item(ID_VARIABLE_DEFAULTS, "&默认")})});
  ui::registerMenu(209, {popup("", {item(1, "标志")})});
}

}  // namespace dralo
