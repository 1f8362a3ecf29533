#pragma once
// What the library's pages and dialogs share: their texts from the library's string table
// as widget text, messages through the library's warning box, and the program's main window
// as the warning box's caption.

#include <QString>

// The text of id from the library's table (the library's resources current while it loads).
QString libraryWidgetText(unsigned id);

// A message of the library's table in a plain box: OK only, the program's own title.
void showPlainLibraryMessage(unsigned id);

// Makes the warning box take its caption from the program's main window (the framework's
// main frame); called by every window of the library before it is shown.
void useProgramMainWindowForWarnings();
