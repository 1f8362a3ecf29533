#pragma once
// Keys of the keyboard and clicks of the mouse as the X server itself takes them (the XTest
// extension): the window system hands a key to whichever window the window manager has given
// the focus, through the shortcut map and the focus widget as a real key goes, and a click to
// the window under the pointer, where Qt Test's events are handed to a widget the test picks.
// For the HandTable's rows, where what the hand reaches is the question.

#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;

namespace testsupport {

// Presses and releases key (Escape, Return, Space, Tab, a letter, the arrows, Home, End, Page Up
// and Page Down) on the X server of this
// program's display, with modifiers (Shift, Control, Alt) held down meanwhile; false when the
// display or the key cannot take it.
bool pressOnDisplay(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Types text (printable ASCII) key by key as a hand on the keyboard does, Shift held where the
// keyboard's map needs it; false when the display cannot take a character (none after it is
// typed).
bool typeOnDisplay(const QString& text);

// Moves the pointer to at (in widget's coordinates) and clicks the left button there; false
// when the display cannot take it.
bool clickOnDisplay(const QWidget* widget, QPoint at);

}  // namespace testsupport
