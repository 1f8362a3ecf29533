#pragma once
// The walk every program's command suite makes of its main window: the menu bar, the
// pop-up menus and the shortcuts, in a given kind of child window and selection, checked
// against the program's table of commands. Commands are recorded, not run, while the walk
// goes (platform/ui setCommandObserver), so the walk changes nothing.
//
// Each failure is added to the running test with the state's name. What it checks:
// - every entry that carries a command is in the table;
// - every enabled entry reaches the handler the table names (its source file), not a
//   framework default and not nothing; an entry the table names no handler for is disabled;
// - where the walk is given the menu bar's resource, every entry of the bar and of its menus
//   shows the text of its own menu's entry (a command in several menus shows each one's);
// - the commands the state must offer are enabled;
// - every shortcut of the window, typed where the keyboard focus is, runs its own command
//   (a key the focused widget takes for itself, as an edit field its Ctrl+C, is the widget's);
// - no menu id was given by two modules with different entries.
// questionsAsked runs a closing, deleting or saving command with answers to its questions.

#include "platform/prompt/Prompt.h"
#include "platform/ui/MenuResource.h"

#include <QKeySequence>
#include <functional>
#include <set>
#include <string>
#include <vector>

class QMainWindow;
class QMenu;
class QWidget;

namespace testsupport {

// One command of a program's table: its id and the source file of the handler it must
// reach ("KdrFrames.cpp"; the end of the path is compared; "a.cpp|b.cpp" where the kind of
// window decides); null: it can never act in the program and must always be disabled.
struct CommandRow {
  int id;
  const char* handler;
};
using CommandTable = std::vector<CommandRow>;

// One state of a walk: its name for the messages and the commands it must offer.
struct WalkState {
  std::string name;
  std::set<int> mustAct;
};

// The menu resource the bar shows, read as each menu opens (a program that merges or edits
// its menus gives the bar as merged), and the id of the entry the recent files stand in for.
struct MenuTexts {
  std::function<std::vector<platform::ui::MenuItem>()> bar;
  int recentFiles = 0;
};

// The menu bar of frame, each menu opened as the user opens it (its update functions and
// its rebuilding run first), its texts compared with texts where given. Returns the ids of
// the enabled entries.
std::set<int> walkMenuBar(QMainWindow& frame, const CommandTable& table, const WalkState& state,
                          const MenuTexts& texts = {});

// A pop-up menu that open shows (through CMenu::TrackPopupMenu or QMenu::exec), opened once
// to read it and once more for each enabled entry, which is chosen. Returns the enabled ids.
std::set<int> walkPopupMenu(const std::function<void()>& open, const CommandTable& table, const WalkState& state);
// The pop-up menu that open shows, its entry of command id chosen with the keys as a user
// chooses it; false where the menu showed no such entry enabled.
bool choosePopupEntry(const std::function<void()>& open, int id);

// Every enabled shortcut of frame's actions, typed on the widget that has the focus.
void walkShortcuts(QMainWindow& frame, const CommandTable& table, const WalkState& state);

// No menu id was registered by two source files with different entries.
void expectNoMenuIdCollisions();

// Runs trigger with the user giving answers, in turn, to the questions it asks (a question
// beyond them gets the default button, as Enter gives it); returns the questions' texts.
std::vector<std::string> questionsAsked(const std::vector<platform::prompt::Answer>& answers,
                                        const std::function<void()>& trigger);

// A changed document closed as a user closes it, by File > 关闭 or by its window's close
// box, and the answer to the one question it asks: whether the window stays and whether the
// document was saved.
struct ClosingCase {
  bool byMenu;
  platform::prompt::Answer answer;
  bool windowStays;
  bool saved;
  std::string label() const;
};
// 取消 and 否 both ways, 是 by the close box, and 是 by the menu too where yesByMenu.
std::vector<ClosingCase> closingCases(bool yesByMenu);

}  // namespace testsupport
