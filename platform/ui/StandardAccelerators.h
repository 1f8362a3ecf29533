#pragma once
// The shortcuts every program's accelerator table gives the framework's standard commands:
// Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+P for the file commands, Ctrl+X, Ctrl+C and Ctrl+V for the
// edit commands. A program's own accelerator function answers its own ids and asks these
// for the rest.

#include <QKeySequence>

namespace platform::ui {

// An empty sequence for any other id.
QKeySequence StandardFileAccelerator(int id);
QKeySequence StandardEditAccelerator(int id);

}  // namespace platform::ui
