#pragma once
// Whose a dialog is, and where windows open, as MFC and Windows make it: a modal dialog made
// without a parent belongs to the program's main window (MFC's CDialog takes AfxGetMainWnd),
// opens centred on it, stays above it, and shows a close box but neither a minimise nor a
// maximise button; a window opens with its frame on the screen.

class QDialog;
class QWidget;

namespace platform::ui {

// The window a dialog without a parent belongs to: the modal dialog now open, else the
// program's main window while it is shown; null when there is none (the desktop's).
QWidget* DialogOwner(const QWidget* dialog);

// Makes dialog, about to be shown modally, belong to DialogOwner when it has no parent and
// gives it a dialog's frame (title, system menu, close box; no minimise or maximise).
void OwnDialog(QDialog& dialog);

// window (a top-level window about to be shown) keeps its frame inside the screen's room
// while the window manager places it.
void OpenOnScreen(QWidget& window);

}  // namespace platform::ui
