#pragma once
// The questions and library calls behind the code-list program's frame commands that do
// not depend on which pane is active: deleting the current code list, the reload question
// after importing a file that is open (and how it and the import's caption name the source),
// and the warning before the program closes with code lists open.

#include <QString>

#include <filesystem>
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
// The source of an import as the reload question names it: its drive path, as it reads
// ("Z:\数据\sample.ivr"), a name in GBK bytes beside its UTF-8 twin marked "样本.ivr (GBK)".
std::string ShownSource(const std::filesystem::path& source);
// The source's name as its window's caption shows it, marked the same way.
QString ShownSourceName(const std::filesystem::path& source);

// 61454 under 61453 with OK and Cancel; true on OK (close without saving).
bool ConfirmCloseWithoutSaving();

}  // namespace kdrapp
