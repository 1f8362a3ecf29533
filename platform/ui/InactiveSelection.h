#pragma once
// Selections as Windows draws them: a list, tree or grid without the keyboard focus, and every
// view of a window that is not the active one, draws its selection in the inactive colour
// (grey), so the pane the commands act on is the one whose selection is drawn in the active
// colour. Installed once for the process by the program's start-up (Application).

#include <QColor>

class QAbstractItemView;

namespace platform::ui {

// Makes every item view of the process, present and future, draw its selection so; the
// application palette's inactive selection becomes grey. Idempotent.
void DrawInactiveSelectionsGrey();

// The colour of a selection drawn inactive.
QColor InactiveSelectionColour();

// The colour view draws its selection in now (what a user sees of it).
QColor SelectionColourOf(const QAbstractItemView& view);

}  // namespace platform::ui
