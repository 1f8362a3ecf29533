#pragma once
// A click on a tree's blank, below or beside its items, keeps the tree's selection, as a
// Windows tree does: the tree takes the focus and the item the commands act on stays the one
// shown selected. Qt's item views drop the selection there, which a list view of Windows does
// too: a view drawn as a flat list (no decorated root) keeps Qt's way. Installed once for the
// process by the program's start-up (Application).

namespace platform::ui {

// Makes every tree of the process, present and future, keep its selection so. Idempotent.
void KeepTreeSelectionsOnBlankClicks();

}  // namespace platform::ui
