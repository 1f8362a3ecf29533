#pragma once
// The questions and library calls behind the code-list program's frame commands that do
// not depend on which pane is active: deleting the current code list, the reload question
// after importing a file that is open, and the warning before the program closes with code
// lists open.

#include <string>

class CCLObjectManager;

namespace kdrapp {

// A stored current code list the project database does not hold at its file cannot be deleted:
// says so (61460 with the file) and answers false. Else asks whether to delete the current
// code list (61451 under 61452). On Yes, deletes it and
// saves the changed code lists through manager (when there is one), dropping the library's
// exceptions; removedPath receives the code list's file. False when the user said No or the
// list cannot be deleted.
bool DeleteCurrentCodelist(CCLObjectManager* manager, std::string& removedPath);

// "%1\nT代码块已改变。\n您要重新加载它吗？" with the path, under 61459; true on Yes.
bool AskReloadImported(const std::string& path);

// 61454 under 61453 with OK and Cancel; true on OK (close without saving).
bool ConfirmCloseWithoutSaving();

}  // namespace kdrapp
