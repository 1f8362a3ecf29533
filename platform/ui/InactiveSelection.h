#pragma once
// Selections as Windows draws them: a list, tree, grid or text pane without the keyboard
// focus, and every one of a window that is not the active one, draws its selection in the
// inactive colour
// (grey), so the pane the commands act on is the one whose selection is drawn in the active
// colour. Installed once for the process by the program's start-up (Application).

#include <QColor>

class QWidget;

namespace platform::ui {

// Makes every pane of the process, present and future, draw its selection so; the
// application palette's inactive selection becomes grey. Idempotent.
void DrawInactiveSelectionsGrey();

// The colour of a selection drawn inactive.
QColor InactiveSelectionColour();

// The colour a pane (an item view, a text pane) draws its selection in now.
QColor SelectionColourOf(const QWidget& pane);

}  // namespace platform::ui
