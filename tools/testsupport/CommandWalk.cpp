/*
 * Opens a window's menus, pop-up menus and shortcuts as a user would and checks that each enabled
 * command reaches the handler file its table row names. A CommandRecorder listens during each
 * choice, and expectReached compares what it heard with the row. Menu bar and pop-up walks also
 * collect the enabled ids, test them against the state's mustAct and return them. Problems are
 * reported with ADD_FAILURE, so a walk goes on after one. choosePopupEntry differs: it sets no
 * recorder of its own.
 */
#include "tools/testsupport/CommandWalk.h"

#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/MenuResource.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <optional>

namespace testsupport {
namespace {

namespace ui = platform::ui;

// The commands that reached a handler while it lives, none of them run.
class CommandRecorder {
 public:
  CommandRecorder() {
    // The observer holds this, which is why the recorder cannot be copied. A site without a file
    // is kept as an empty text, so the command still counts as having reached a handler.
    ui::setCommandObserver([this](int id, const ui::HandlerSite& site) {
      reached.push_back({id, site.file != nullptr ? site.file : ""});
      return false;
    });
  }
  // Clears the observer instead of restoring an earlier one, so two recorders must not overlap:
  // the end of the inner one would leave the outer one deaf.
  ~CommandRecorder() { ui::setCommandObserver(nullptr); }
  CommandRecorder(const CommandRecorder&) = delete;
  CommandRecorder& operator=(const CommandRecorder&) = delete;

  struct Reached {
    int id;
    std::string file;
  };
  std::vector<Reached> reached;
};

// The result points into the table and is valid only as long as the table is. With a duplicate id
// the first row wins.
const CommandRow* rowOf(const CommandTable& table, int id) {
  for (const CommandRow& row : table)
    if (row.id == id) return &row;
  return nullptr;
}

bool endsWith(const std::string& text, const std::string& end) {
  // The match must begin at a path component: "src/ui/Menu.cpp" ends with "Menu.cpp", but
  // "src/ui/MainMenu.cpp" does not. Equal texts match too.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0 &&
         (text.size() == end.size() || text[text.size() - end.size() - 1] == '/');
}

// handlers: one file, or several separated by '|' (a command another window's view takes).
bool reachedOneOf(const std::string& file, const std::string& handlers) {
  std::size_t start = 0;
  while (true) {
    // For "A.cpp|B.cpp" the first round finds the bar at 5 and tests "A.cpp"; the second starts at
    // 6, finds no bar, tests "B.cpp" and ends the loop.
    const std::size_t bar = handlers.find('|', start);
    if (endsWith(file, handlers.substr(start, bar == std::string::npos ? std::string::npos : bar - start))) return true;
    if (bar == std::string::npos) return false;
    start = bar + 1;
  }
}

std::string describe(const QAction& action, int id) {
  return "\"" + action.text().toStdString() + "\" (" + std::to_string(id) + ")";
}

// The command an action carries: its id in data(), none for popups and plain texts.
std::optional<int> commandOf(const QAction& action) {
  if (action.isSeparator() || action.menu() != nullptr || !action.data().isValid()) return std::nullopt;
  bool ok = false;
  const int id = action.data().toInt(&ok);
  // Data that is no number, and the id 0, count as no command.
  if (!ok || id == 0) return std::nullopt;
  return id;
}

// What an entry chosen in state reached, checked against its row.
void expectReached(const CommandRecorder& recorder, const CommandRow& row, const std::string& entry,
                   const WalkState& state) {
  // A row without a handler stands for a command that can never act, so its being enabled is
  // already the failure.
  if (row.handler == nullptr) {
    ADD_FAILURE() << state.name << ": " << entry << " can never act, and is enabled";
    return;
  }
  if (recorder.reached.empty()) {
    ADD_FAILURE() << state.name << ": " << entry << " is enabled and reaches no handler";
    return;
  }
  // Only the first command reached is judged; later ones from the same choice are not looked at.
  const CommandRecorder::Reached& first = recorder.reached.front();
  if (first.id != row.id)
    ADD_FAILURE() << state.name << ": " << entry << " ran command " << first.id << " instead";
  else if (!reachedOneOf(first.file, row.handler))
    ADD_FAILURE() << state.name << ": " << entry << " reached the handler in " << first.file << ", not in "
                  << row.handler;
}

// A disabled entry is checked only for its row in the table. An enabled one is noted in enabled
// before it is chosen, so it counts as offered even if it then reaches the wrong handler.
void checkEntry(QAction& action, int id, const CommandTable& table, const WalkState& state, std::set<int>& enabled,
                const std::function<void(QAction&)>& choose) {
  const CommandRow* row = rowOf(table, id);
  if (row == nullptr) {
    ADD_FAILURE() << state.name << ": " << describe(action, id) << " is not in the program's table";
    return;
  }
  if (!action.isEnabled()) return;
  enabled.insert(id);
  CommandRecorder recorder;
  choose(action);
  expectReached(recorder, *row, describe(action, id), state);
}

// The entries whose texts a menu's resource gives: its commands and submenus, not its
// separators, plain texts and the lists the frame adds (recent files, open windows).
std::vector<QAction*> resourceEntries(QMenu& menu) {
  std::vector<QAction*> entries;
  for (QAction* action : menu.actions())
    if (action->isVisible() && (action->menu() != nullptr || commandOf(*action))) entries.push_back(action);
  return entries;
}

std::vector<const ui::MenuItem*> resourceEntries(const std::vector<ui::MenuItem>& items, int recentFiles) {
  // The item with the id recentFiles is left out because the frame puts its own list there. Items
  // with neither an id nor submenu items are separators or plain texts.
  std::vector<const ui::MenuItem*> entries;
  for (const ui::MenuItem& item : items)
    if (!item.subItems.empty() || (item.id != 0 && item.id != recentFiles)) entries.push_back(&item);
  return entries;
}

// Each entry of menu shows the text its resource gives it, in order, submenus too.
void expectTexts(QMenu& menu, const std::vector<ui::MenuItem>& items, int recentFiles, const std::string& where,
                 const WalkState& state) {
  const std::vector<QAction*> shown = resourceEntries(menu);
  const std::vector<const ui::MenuItem*> given = resourceEntries(items, recentFiles);
  // The entries are paired by position, so with different counts every text after the gap would be
  // reported as wrong. One message is given instead.
  if (shown.size() != given.size()) {
    ADD_FAILURE() << state.name << ": " << where << " shows " << shown.size() << " entries, its menu has "
                  << given.size();
    return;
  }
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const std::string place = where + " > " + given[i]->text.toStdString();
    if (shown[i]->text() != given[i]->text)
      ADD_FAILURE() << state.name << ": " << place << " reads \"" << shown[i]->text().toStdString() << "\"";
    if (shown[i]->menu() != nullptr) expectTexts(*shown[i]->menu(), given[i]->subItems, recentFiles, place, state);
  }
}

// The resource of the bar's entry at position, as the bar is now; null without one.
using BarEntry = std::function<std::optional<ui::MenuItem>()>;

// The resource is asked for only after aboutToShow, so a menu rebuilt at that moment is compared
// with its present entries.
void walkMenu(QMenu& menu, const CommandTable& table, const WalkState& state, std::set<int>& enabled,
              const BarEntry& resource = {}, int recentFiles = 0) {
  // Opened as the user opens it: the update functions and any rebuilding run first.
  emit menu.aboutToShow();
  if (resource)
    if (const std::optional<ui::MenuItem> item = resource())
      expectTexts(menu, item->subItems, recentFiles, item->text.toStdString(), state);
  for (QAction* action : menu.actions()) {
    if (action->menu() != nullptr) {
      // Passes no resource: expectTexts above already went down into the submenus.
      walkMenu(*action->menu(), table, state, enabled);
      continue;
    }
    if (const std::optional<int> id = commandOf(*action))
      checkEntry(*action, *id, table, state, enabled, [](QAction& chosen) { chosen.trigger(); });
  }
  emit menu.aboutToHide();
}

void expectMustAct(const std::set<int>& enabled, const WalkState& state, const char* where) {
  for (int id : state.mustAct)
    if (enabled.count(id) == 0) ADD_FAILURE() << state.name << ": " << where << " does not offer command " << id;
}

// Collects the command entries of a pop-up menu as paths of positions through its submenus.
struct PopupEntry {
  // Positions are kept instead of action pointers, because the pop-up is opened anew for each
  // choice. They count separators too: {2, 0} is the first entry of the submenu at the third
  // place.
  std::vector<int> path;
  int id;
  bool enabled;
  std::string text;
};

void collect(QMenu& menu, std::vector<int> path, std::vector<PopupEntry>& entries) {
  const QList<QAction*> actions = menu.actions();
  for (int i = 0; i < actions.size(); ++i) {
    // Each entry extends its own copy of the path, so its siblings start again from the same
    // parent.
    std::vector<int> at = path;
    at.push_back(i);
    if (actions[i]->menu() != nullptr)
      collect(*actions[i]->menu(), at, entries);
    else if (const std::optional<int> id = commandOf(*actions[i]))
      entries.push_back({at, *id, actions[i]->isEnabled(), actions[i]->text().toStdString()});
  }
}

// Shows the pop-up menu open makes and, at each tick, either reads it (path empty) or walks
// down path by the keys and chooses its last entry.
bool runPopup(const std::function<void()>& open, const std::vector<int>& path, std::vector<PopupEntry>* read) {
  bool shown = false;
  std::size_t depth = 0;
  QTimer pick;
  QObject::connect(&pick, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // The menu does not show yet; the next tick looks again.
    if (menu == nullptr) return;
    shown = true;
    if (read != nullptr) {
      pick.stop();
      collect(*menu, {}, *read);
      menu->close();
      return;
    }
    // value() gives null when the menu now has fewer entries than when it was read. The menu is
    // then closed, since open could otherwise wait for a choice that never comes.
    QAction* action = menu->actions().value(path[depth]);
    if (action == nullptr) {
      pick.stop();
      menu->close();
      return;
    }
    menu->setActiveAction(action);
    // For path {2, 0} the first tick activates entry 2 and presses Right, which opens its submenu.
    // At the next tick that submenu is the active pop-up, and its entry 0 gets Return.
    if (depth + 1 < path.size()) {
      ++depth;
      QTest::keyClick(menu, Qt::Key_Right);
      return;
    }
    // Stopped before the key is sent, so that no later tick acts on a pop-up the chosen command
    // might open.
    pick.stop();
    QTest::keyClick(menu, Qt::Key_Return);
  });
  // Must start before open, which may not return until the menu has closed; the ticks then arrive
  // in the menu's own event loop.
  pick.start(5);
  open();
  // A menu chosen from lets its command run once exec returned.
  QCoreApplication::processEvents();
  return shown;
}

}  // namespace

std::set<int> walkMenuBar(QMainWindow& frame, const CommandTable& table, const WalkState& state,
                          const MenuTexts& texts) {
  std::set<int> enabled;
  QMenuBar* bar = frame.menuBar();
  const QList<QAction*> entries = bar->actions();
  // The texts are optional; without them only the commands and their handlers are checked.
  if (texts.bar) {
    const std::vector<ui::MenuItem> items = texts.bar();
    if (static_cast<std::size_t>(entries.size()) != items.size())
      ADD_FAILURE() << state.name << ": the menu bar shows " << entries.size() << " entries, its menu has "
                    << items.size();
    // Bounded by both lists, so that after a reported difference in number the entries they share
    // are still compared.
    for (int i = 0; i < entries.size() && static_cast<std::size_t>(i) < items.size(); ++i)
      if (entries[i]->text() != items[i].text)
        ADD_FAILURE() << state.name << ": the menu bar's entry " << items[i].text.toStdString() << " reads \""
                      << entries[i]->text().toStdString() << "\"";
  }
  for (int i = 0; i < entries.size(); ++i) {
    QAction* entry = entries[i];
    if (entry->menu() != nullptr) {
      // Calls texts.bar() anew at the moment walkMenu asks, since showing the menu may have
      // changed it. The position is tested again because the bar's resource may have become
      // shorter.
      const BarEntry resource = [&texts, i]() -> std::optional<ui::MenuItem> {
        if (!texts.bar) return std::nullopt;
        const std::vector<ui::MenuItem> items = texts.bar();
        if (static_cast<std::size_t>(i) >= items.size()) return std::nullopt;
        return items[static_cast<std::size_t>(i)];
      };
      walkMenu(*entry->menu(), table, state, enabled, resource, texts.recentFiles);
      continue;
    }
    if (const std::optional<int> id = commandOf(*entry))
      checkEntry(*entry, *id, table, state, enabled, [](QAction& chosen) { chosen.trigger(); });
  }
  expectMustAct(enabled, state, "the menu bar");
  return enabled;
}

std::set<int> walkPopupMenu(const std::function<void()>& open, const CommandTable& table, const WalkState& state) {
  std::set<int> enabled;
  std::vector<PopupEntry> entries;
  {
    // Lives in a block of its own so that it is gone before the loop below makes the next
    // recorder; its destructor would otherwise clear that one's observer.
    CommandRecorder recorder;
    if (!runPopup(open, {}, &entries)) {
      ADD_FAILURE() << state.name << ": no pop-up menu shows";
      return enabled;
    }
  }
  for (const PopupEntry& entry : entries) {
    const CommandRow* row = rowOf(table, entry.id);
    const std::string name = "\"" + entry.text + "\" (" + std::to_string(entry.id) + ")";
    if (row == nullptr) {
      ADD_FAILURE() << state.name << ": pop-up entry " << name << " is not in the program's table";
      continue;
    }
    if (!entry.enabled) continue;
    // A disabled entry does not get here, so it cannot satisfy mustAct.
    enabled.insert(entry.id);
    // Must outlive runPopup, whose last processEvents may be what delivers the chosen command.
    CommandRecorder recorder;
    runPopup(open, entry.path, nullptr);
    expectReached(recorder, *row, "pop-up entry " + name, state);
  }
  expectMustAct(enabled, state, "the pop-up menu");
  return enabled;
}

// Opens the pop-up twice, first to find the entry's path and then to choose it. False means that
// no pop-up showed or that id is missing or disabled in it.
bool choosePopupEntry(const std::function<void()>& open, int id) {
  std::vector<PopupEntry> entries;
  if (!runPopup(open, {}, &entries)) return false;
  for (const PopupEntry& entry : entries)
    if (entry.id == id && entry.enabled) return runPopup(open, entry.path, nullptr);
  return false;
}

void walkShortcuts(QMainWindow& frame, const CommandTable& table, const WalkState& state) {
  // Window shortcuts act only in the active window, so the frame must be active before any key is
  // sent.
  QApplication::setActiveWindow(&frame);
  // The update functions decide, as they do while the program is idle.
  for (QMenu* menu : frame.menuBar()->findChildren<QMenu*>()) emit menu->aboutToShow();
  for (QAction* action : frame.findChildren<QAction*>()) {
    const std::optional<int> id = commandOf(*action);
    if (!id || action->shortcut().isEmpty() || !action->isEnabled()) continue;
    // Keys go to the widget with the focus, as a user's would, or to the frame when none has it.
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &frame;
    const QKeyCombination keys = action->shortcut()[0];
    const std::string name = describe(*action, *id) + " by " + action->shortcut().toString().toStdString();
    // A key the focused widget claims for itself (an edit field's Ctrl+C) is the widget's.
    QKeyEvent claim(QEvent::ShortcutOverride, keys.key(), keys.keyboardModifiers());
    // Qt events start out accepted. Without this, every key would look as if the widget had
    // claimed it, and no shortcut would be tested.
    claim.ignore();
    QApplication::sendEvent(target, &claim);
    if (claim.isAccepted()) continue;
    const CommandRow* row = rowOf(table, *id);
    if (row == nullptr) {
      ADD_FAILURE() << state.name << ": " << name << " is not in the program's table";
      continue;
    }
    CommandRecorder recorder;
    QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
    expectReached(recorder, *row, name + " on " + target->metaObject()->className(), state);
  }
}

void expectNoMenuIdCollisions() {
  for (unsigned id : ui::menuIdCollisions())
    ADD_FAILURE() << "menu " << id << " is given by two modules with different entries";
}

std::vector<std::string> questionsAsked(const std::vector<platform::prompt::Answer>& answers,
                                        const std::function<void()>& trigger) {
  platform::prompt::ScriptedPrompt user;
  // The answers must be queued before trigger runs, since the questions come up while it does.
  // They are queued in the order given.
  for (platform::prompt::Answer answer : answers) user.queue(answer);
  trigger();
  std::vector<std::string> texts;
  for (const platform::prompt::Message& message : user.shown()) texts.push_back(message.text);
  return texts;
}

std::string ClosingCase::label() const {
  return std::string(byMenu ? "File > 关闭, " : "the close box, ") + "answer " + std::to_string(static_cast<int>(answer));
}

std::vector<ClosingCase> closingCases(bool yesByMenu) {
  using platform::prompt::Answer;
  // Cancel and No come both by the menu and by the close box; Yes comes by the close box alone
  // unless yesByMenu adds it. That makes five cases, or six.
  std::vector<ClosingCase> cases = {{true, Answer::Cancel, true, false},
                                    {false, Answer::Cancel, true, false},
                                    {true, Answer::No, false, false},
                                    {false, Answer::No, false, false},
                                    {false, Answer::Yes, false, true}};
  if (yesByMenu) cases.push_back({true, Answer::Yes, false, true});
  return cases;
}

}  // namespace testsupport
