#pragma once
// A user's hand on the suite's windows, with Qt Test: clicks on an item of a list, tree or
// grid (and the double-click time waited out after one), keys and text typed where the
// keyboard focus is, a right click, a window brought to the front. Each step sends the
// events a real hand makes (the focus a press brings along, a context menu on the right
// button), never a call into the code under test.

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QWidget>

namespace hand {

inline QPoint centreOf(QAbstractItemView* view, const QModelIndex& index) {
  view->scrollTo(index);
  return view->visualRect(index).center();
}

// One left click on index, as a press and a release.
inline void click(QAbstractItemView* view, const QModelIndex& index, Qt::KeyboardModifiers modifiers = {}) {
  QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, centreOf(view, index));
}

// One left click at a point of a widget (beside the items, on a button).
inline void clickAt(QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, {}, at); }

inline void doubleClick(QAbstractItemView* view, const QModelIndex& index) {
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centreOf(view, index));
}

// A right click on index: the press that opens the context menu.
inline void rightClick(QAbstractItemView* view, const QModelIndex& index) {
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, centreOf(view, index));
}

// The double-click time and a little more: what a single click waits for has happened.
inline void waitPastDoubleClick() {
  QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 150);
}

inline QWidget* focus() {
  QWidget* widget = QApplication::focusWidget();
  return widget != nullptr ? widget : QApplication::activeWindow();
}

// Text typed where the keyboard focus is.
inline void type(const QString& text) {
  if (QWidget* widget = focus()) QTest::keyClicks(widget, text);
}

inline void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  if (QWidget* widget = focus()) QTest::keyClick(widget, key, modifiers);
}

// Alt pressed and released alone, as a hand on its way to the menu bar.
inline void alt() {
  if (QWidget* widget = focus()) QTest::keyPress(widget, Qt::Key_Alt, Qt::AltModifier);
  if (QWidget* widget = focus()) QTest::keyRelease(widget, Qt::Key_Alt);
}

// Brings window to the front and waits until it is the active one (a generous bound).
inline bool activate(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  return QTest::qWaitForWindowActive(window, 20000);
}

}  // namespace hand
