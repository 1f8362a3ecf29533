/*
 * Two stateless switches turn a command id into a key sequence; file and edit ids are kept apart,
 * so each function gives an empty sequence for the other's ids and a caller wanting both sets has
 * to ask both.
 */
#include "platform/ui/StandardAccelerators.h"

#include "platform/ui/CommandTarget.h"

namespace platform::ui {

QKeySequence StandardFileAccelerator(int id) {
  switch (id) {
    case ID_FILE_NEW: return QKeySequence(Qt::CTRL | Qt::Key_N);
    case ID_FILE_OPEN: return QKeySequence(Qt::CTRL | Qt::Key_O);
    case ID_FILE_SAVE: return QKeySequence(Qt::CTRL | Qt::Key_S);
    case ID_FILE_PRINT: return QKeySequence(Qt::CTRL | Qt::Key_P);
    default: return QKeySequence();
  }
}

QKeySequence StandardEditAccelerator(int id) {
  switch (id) {
    case ID_EDIT_CUT: return QKeySequence(Qt::CTRL | Qt::Key_X);
    case ID_EDIT_COPY: return QKeySequence(Qt::CTRL | Qt::Key_C);
    case ID_EDIT_PASTE: return QKeySequence(Qt::CTRL | Qt::Key_V);
    default: return QKeySequence();
  }
}

}  // namespace platform::ui
