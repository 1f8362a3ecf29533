/*
 * Pushes Qt's application-wide wait cursor and pops it again; overrides stack, so each begin()
 * needs its own end().
 */
#include "coordinate-editor/program/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace mirel {

void WaitCursor::begin() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

void WaitCursor::end() { QGuiApplication::restoreOverrideCursor(); }

WaitCursor& WaitCursor::instance() {
  static WaitCursor cursor;
  return cursor;
}

}  // namespace mirel
