#pragma once
// A user's hand on the suite's windows, with Qt Test: clicks on an item of a list, tree or
// grid (and the double-click time waited out after one), keys and text typed where the
// keyboard focus is, a right click, a window brought to the front. Each step sends the
// events a real hand makes (the focus a press brings along, a context menu on the right
// button), never a call into the code under test.

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace hand {

inline QPoint centreOf(QAbstractItemView* view, const QModelIndex& index) {
  view->scrollTo(index);
  return view->visualRect(index).center();
}

// One left click on index, as a press and a release.
inline void click(QAbstractItemView* view, const QModelIndex& index, Qt::KeyboardModifiers modifiers = {}) {
  QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, centreOf(view, index));
}

// Where a hand aims at an item's text: its first letters, past the item's icon (a click on
// the blank width of a tree's row, or on its expand arrow, is no click on the text).
inline QPoint textOf(QAbstractItemView* view, const QModelIndex& index) {
  view->scrollTo(index);
  const QRect item = view->visualRect(index);
  const bool icon = !index.data(Qt::DecorationRole).isNull();
  const int iconWidth = icon ? (view->iconSize().isValid() ? view->iconSize().width() : 16) + 6 : 0;
  const int letters = view->fontMetrics().horizontalAdvance(index.data(Qt::DisplayRole).toString().left(2));
  return {item.left() + iconWidth + 3 + letters / 2, item.center().y()};
}

inline void clickText(QAbstractItemView* view, const QModelIndex& index) {
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, textOf(view, index));
}

// One left click at a point of a widget (beside the items, on a button).
inline void clickAt(QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, {}, at); }

inline void doubleClick(QAbstractItemView* view, const QModelIndex& index) {
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centreOf(view, index));
}

// A right click on index: the press, the context menu request the window system sends with
// it (on the press, as X11's does), and the release.
inline void rightClick(QAbstractItemView* view, const QModelIndex& index) {
  const QPoint at = centreOf(view, index);
  QPointer<QWidget> viewport = view->viewport();
  QTest::mousePress(viewport, Qt::RightButton, {}, at);
  if (viewport) {
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at), Qt::NoModifier);
    QApplication::sendEvent(viewport, &request);
  }
  if (viewport) QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
}

// The double-click time and a little more: what a single click waits for has happened.
inline void waitPastDoubleClick() {
  QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 150);
}

// Where the keyboard's keys go: an open pop-up menu holds them, else the focus widget.
inline QWidget* focus() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  QWidget* widget = QApplication::focusWidget();
  return widget != nullptr ? widget : QApplication::activeWindow();
}

// Text typed where the keyboard focus is, each character where the focus is then (a typed
// letter may open an editor that takes the next).
inline void type(const QString& text) {
  for (const QChar c : text)
    if (QWidget* widget = focus()) QTest::keyClicks(widget, QString(c));
}

inline void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  if (QWidget* widget = focus()) QTest::keyClick(widget, key, modifiers);
}

// Alt pressed and released alone, as a hand on its way to the menu bar.
inline void alt() {
  if (QWidget* widget = focus()) QTest::keyPress(widget, Qt::Key_Alt, Qt::AltModifier);
  if (QWidget* widget = focus()) QTest::keyRelease(widget, Qt::Key_Alt);
}

// A window as a failure message names it: its title, else its object's name.
inline std::string nameOf(const QWindow* window) {
  if (window == nullptr) return "none";
  const QString title = window->title();
  return "\"" + (title.isEmpty() ? window->objectName() : title).toStdString() + "\"";
}

// Brings window to the front and waits until it is the active one (a generous bound). The
// request is made again each second: a window manager may pass over one request that reaches
// it while it still finishes the window before (the machine under load), as it would pass
// over a program that asks for the focus while the user works elsewhere. A failure names the
// window that was active instead, and whether the window system showed the window at all.
inline ::testing::AssertionResult activate(QWidget* window) {
  window->show();
  for (int attempt = 0; attempt < 20; ++attempt) {
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    if (QTest::qWaitForWindowActive(window, 1000)) return ::testing::AssertionSuccess();
  }
  const QWindow* handle = window->windowHandle();
  return ::testing::AssertionFailure() << nameOf(handle) << " did not become the active window within 20 s; active instead: "
                                       << nameOf(QGuiApplication::focusWindow())
                                       << (handle != nullptr && handle->isExposed() ? "" : " (the window was never shown)");
}

// A look at another program's window, then window brought to the front again: what a user
// does between two keys. A failure names the window that did not become the active one and
// the one that was active instead.
inline ::testing::AssertionResult awayAndBack(QWidget* window) {
  QWidget other;
  other.setWindowTitle(QStringLiteral("Another program"));
  other.resize(240, 160);
  if (::testing::AssertionResult away = activate(&other); !away) return away;
  return activate(window);
}

// The colour the selected item at index shows on the screen, near its right end (beside its
// text).
inline QColor drawnSelection(QAbstractItemView* view, const QModelIndex& index) {
  const QRect item = view->visualRect(index) & view->viewport()->rect();
  return view->viewport()->grab().toImage().pixelColor(item.right() - 3, item.center().y());
}

// Whether two colours differ as a user sees them (more than a style's shading).
inline bool unlike(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60;
}

// The next message box that comes up, answered by act as a hand answers it (a key where its
// focus is, its close box); its text is kept. Lives as long as the step that waits for it.
class NextBox {
 public:
  explicit NextBox(std::function<void(QMessageBox&)> act) : act_(std::move(act)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible() || shown_) return;
      shown_ = true;
      text_ = box->text();
      poll_.stop();
      act_(*box);
    });
    poll_.start(20);
  }
  bool shown() const { return shown_; }
  const QString& text() const { return text_; }

 private:
  std::function<void(QMessageBox&)> act_;
  QTimer poll_;
  bool shown_ = false;
  QString text_;
};

// A key pressed where the box's focus is (Enter: the box's default button).
inline void pressOn(QMessageBox& box, Qt::Key key) {
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr || (target != &box && !box.isAncestorOf(target))) target = &box;
  QTest::keyClick(target, key);
}

// The box's close box: the window closed without a button.
inline void closeBox(QMessageBox& box) { box.close(); }

}  // namespace hand
