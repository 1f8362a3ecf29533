#pragma once
// Where the keyboard starts in a dialog, as the Windows dialog manager decides it: a dialog
// whose initialisation leaves the focus to the system starts at its first tab stop, the first
// control in its tab order that is shown, enabled and reached by Tab. The tab order goes round
// the window's controls in the order they were made (a template's order).

class QWidget;

namespace platform::ui {

// The first tab stop among the controls inside within, in the tab order from within on (null
// when there is none).
QWidget* FirstTabStop(QWidget& within);

// Gives the first tab stop inside within (else the first of its window) the focus of its
// window, unless the window's initialisation gave one of its controls the focus already.
void FocusFirstTabStop(QWidget& within);

// Makes replacement, a control made to stand in the place of original (a picture edit over
// the template's edit), take original's place in the tab order.
void TakeTabPlace(QWidget& replacement, QWidget& original);

}  // namespace platform::ui
