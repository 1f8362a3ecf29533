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
// gives it a dialog's frame (title, system menu, close box; no minimise or maximise); it opens
// centred on its owner where the window manager put it (CentreOnPlacedOwner).
void OwnDialog(QDialog& dialog);

// window (a top-level window about to be shown) keeps its frame inside the screen's room
// while the window manager places it.
void OpenOnScreen(QWidget& window);

// dialog (about to be shown over its parent's window, its owner) opens centred on the owner
// where the window manager put it: an owner shown a moment ago and not yet placed (the first
// dialog of a program's start-up) takes the dialog along to its place. OwnDialog does this
// for every dialog it is given; a message box calls it itself.
void CentreOnPlacedOwner(QWidget& dialog);

// window (a small window about to be shown over its parent's window, its owner, such as a
// wait box) stands centred on the owner from its showing on: wherever the window manager
// places it, or the owner, while it opens, it is centred on the owner again.
void KeepCentredOnOwner(QWidget& window);

// box (a modeless box about to be shown over its parent's window, its owner: a notice, a wait
// box, a progress window) takes the size it shows with, then stands with its frame's middle on
// the owner's frame's middle, or on the screen's where no owner is shown, and is kept there
// while the window manager places it (KeepCentredOnOwner). A box sized by its maker keeps that
// size.
void CentreOnOwner(QWidget& box);

}  // namespace platform::ui
