#pragma once
// Commands by id, as the framework routed them: a menu or toolbar command goes to the
// active view, then its document, then the frame, then the application; the first that
// has a handler runs it. Each command's enabled, checked and text state comes from one
// update function, found along the same route; a command nobody handles is disabled.

#include <QString>
#include <functional>
#include <map>

namespace platform::ui {

// Standard command ids of the framework.
enum : int {
  ID_FILE_NEW = 0xE100, ID_FILE_OPEN = 0xE101, ID_FILE_CLOSE = 0xE102, ID_FILE_SAVE = 0xE103,
  ID_FILE_SAVE_AS = 0xE104, ID_FILE_PAGE_SETUP = 0xE105, ID_FILE_PRINT_SETUP = 0xE106,
  ID_FILE_PRINT = 0xE107, ID_FILE_PRINT_DIRECT = 0xE108, ID_FILE_PRINT_PREVIEW = 0xE109,
  ID_FILE_MRU_FILE1 = 0xE110, ID_FILE_MRU_LAST = 0xE11F,
  ID_WINDOW_NEW = 0xE130, ID_WINDOW_ARRANGE = 0xE131, ID_WINDOW_CASCADE = 0xE132,
  ID_WINDOW_TILE_HORZ = 0xE133, ID_WINDOW_TILE_VERT = 0xE134,
  ID_APP_ABOUT = 0xE140, ID_APP_EXIT = 0xE141,
  ID_EDIT_CLEAR = 0xE120, ID_EDIT_COPY = 0xE122, ID_EDIT_CUT = 0xE123, ID_EDIT_PASTE = 0xE125,
  ID_EDIT_SELECT_ALL = 0xE12A, ID_EDIT_UNDO = 0xE12B,
  ID_VIEW_TOOLBAR = 0xE800, ID_VIEW_STATUS_BAR = 0xE801,
  ID_INDICATOR_CAPS = 0xE701, ID_INDICATOR_NUM = 0xE702, ID_INDICATOR_SCRL = 0xE703,
};

// What an update function sets for its command (CCmdUI).
class CmdUI {
 public:
  explicit CmdUI(int id) : m_nID(id) {}
  const int m_nID;
  void Enable(bool on = true) { enabled = on; }
  void SetCheck(int check = 1) { checked = check; }
  void SetText(const QString& newText) { text = newText; hasText = true; }

  bool enabled = true;
  int checked = 0;
  QString text;
  bool hasText = false;
};

// Where a command's handler was given (the source file of its OnCommand), so that a test
// can tell a program's own handler from a framework default.
struct HandlerSite {
  const char* file = nullptr;
};

// Tests only: called with the command and its handler's site before a handler runs; while
// it answers false the handler does not run (a walk of the menus that changes nothing).
// Null (the default): handlers just run.
using CommandObserver = std::function<bool(int id, const HandlerSite& site)>;
void setCommandObserver(CommandObserver observer);

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;

  using Handler = std::function<void()>;
  using Updater = std::function<void(CmdUI&)>;
  void OnCommand(int id, Handler handler, const char* file = __builtin_FILE()) {
    handlers_[id] = Entry{std::move(handler), HandlerSite{file}};
  }
  void OnCommandRange(int first, int last, std::function<void(int)> handler, const char* file = __builtin_FILE());
  void OnUpdateCommand(int id, Updater updater) { updaters_[id] = std::move(updater); }

  // Runs the handler of id; false when this target has none.
  bool RunCommand(int id) const;
  bool HasHandler(int id) const { return handlers_.count(id) != 0; }
  // Fills ui from the update function; false when this target has none.
  bool RunUpdate(CmdUI& ui) const;

 private:
  struct Entry {
    Handler run;
    HandlerSite site;
  };
  std::map<int, Entry> handlers_;
  std::map<int, Updater> updaters_;
};

}  // namespace platform::ui
