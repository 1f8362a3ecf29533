#pragma once
// What a user does in the suite's file dialog (platform/ui FileDialog.h), as a step for the
// scripts of ModalScripts: once the folder's listing is in the list, the name box is
// cleared and the text typed key by key where the focus is (a path with '/' pasted, as one
// copied from elsewhere), and Return pressed. A dialog that took the name closes.

#include "platform/ui/FileDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>

namespace testsupport {

// The file dialog a script is given, its listing arrived.
inline platform::ui::FileDialog* listedFileDialog(QWidget& window) {
  auto* dialog = qobject_cast<platform::ui::FileDialog*>(&window);
  if (dialog == nullptr) {
    ADD_FAILURE() << "no file dialog: " << window.metaObject()->className();
    return nullptr;
  }
  EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->listed(); }, 5000)) << "the folder's listing never came";
  // Laid out as it is once painted, so that the keys move through it as the user sees it.
  dialog->list()->doItemsLayout();
  QApplication::setActiveWindow(dialog);
  return dialog;
}

// Types text where the focus is: each key gives its character (Chinese ones too).
inline void typeKeys(QWidget* widget, const QString& text) {
  for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// The name box emptied, typed (Return left to the caller).
inline void enterName(platform::ui::FileDialog& dialog, const QString& typed) {
  QLineEdit* name = dialog.nameEdit();
  name->setFocus();
  dialog.list()->clearSelection();
  name->selectAll();
  QTest::keyClick(name, Qt::Key_Delete);
  if (typed.contains(QLatin1Char('/'))) {
    QApplication::clipboard()->setText(typed);
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
  } else {
    typeKeys(name, typed);
  }
}

// Return pressed in the name box; with later, once the running script has returned, so that
// a box it opens (the replace question) is the next script's.
inline void pressReturn(platform::ui::FileDialog& dialog, bool later) {
  QLineEdit* name = dialog.nameEdit();
  if (later)
    QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
  else
    QTest::keyClick(name, Qt::Key_Return);
}

// The step: typed entered and Return pressed; startedIn, when given, is the folder the dialog
// showed first. Empty typed cancels with Escape.
inline std::function<void(QWidget&)> fileDialogStep(const QString& typed, std::filesystem::path* startedIn = nullptr,
                                                    bool later = false) {
  return [typed, startedIn, later](QWidget& window) {
    platform::ui::FileDialog* dialog = listedFileDialog(window);
    if (dialog == nullptr) return;
    if (startedIn != nullptr) *startedIn = dialog->folder();
    if (typed.isEmpty()) {
      QTest::keyClick(dialog, Qt::Key_Escape);
      return;
    }
    enterName(*dialog, typed);
    pressReturn(*dialog, later);
  };
}

// The step of a user who walks: each text but the last typed and Return pressed (a path or a
// folder's name as the list shows it enters the folder, its listing awaited), the last typed
// and Return pressed (later: once the script is done); startedIn as above.
inline std::function<void(QWidget&)> fileDialogWalk(const QStringList& typed, std::filesystem::path* startedIn = nullptr,
                                                    bool later = false) {
  return [typed, startedIn, later](QWidget& window) {
    platform::ui::FileDialog* dialog = listedFileDialog(window);
    if (dialog == nullptr) return;
    if (startedIn != nullptr) *startedIn = dialog->folder();
    for (qsizetype i = 0; i < typed.size(); ++i) {
      enterName(*dialog, typed[i]);
      if (i + 1 == typed.size()) return pressReturn(*dialog, later);
      pressReturn(*dialog, false);
      if (listedFileDialog(window) == nullptr) return;
    }
  };
}

// The step that keeps what the dialog offers (the name it shows) and presses Return.
inline std::function<void(QWidget&)> acceptOfferedName(QString* offered = nullptr,
                                                       std::filesystem::path* startedIn = nullptr, bool later = false) {
  return [offered, startedIn, later](QWidget& window) {
    platform::ui::FileDialog* dialog = listedFileDialog(window);
    if (dialog == nullptr) return;
    if (offered != nullptr) *offered = dialog->nameEdit()->text();
    if (startedIn != nullptr) *startedIn = dialog->folder();
    dialog->nameEdit()->setFocus();
    pressReturn(*dialog, later);
  };
}

}  // namespace testsupport
