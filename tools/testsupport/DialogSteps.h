#pragma once
// What a user does in the standard dialogs a program's print or save opens, as steps for the
// scripts of ModalScripts: typing a file name into the suite's file dialog, choosing the print
// dialog's "print to file" printer, pressing Enter in a message box.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace testsupport {

// Puts name into the name field of the file dialog and presses Enter: what the dialog's
// list had selected (the proposed name, a name refused before) is no longer chosen. With
// later, Enter comes once the running script has returned, so that a box it opens (the
// replace question) is the next script's.
inline void typeFileName(QWidget& dialog, const QString& name, bool later = false) {
  auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(field, nullptr) << "no file dialog: " << dialog.metaObject()->className();
  for (QAbstractItemView* list : dialog.findChildren<QAbstractItemView*>())
    if (list->selectionModel()) list->selectionModel()->clearSelection();
  field->setText(name);
  if (later)
    QTimer::singleShot(0, field, [field] { QTest::keyClick(field, Qt::Key_Return); });
  else
    QTest::keyClick(field, Qt::Key_Return);
}

// In Qt's print dialog: picks the "print to file" printer (the last one), expects no file
// field (the program names the file in a dialog of its own) and presses Print.
inline void printToAFile(QWidget& printDialog) {
  auto* printers = printDialog.findChild<QComboBox*>(QStringLiteral("printers"));
  ASSERT_NE(printers, nullptr) << "no print dialog: " << printDialog.metaObject()->className();
  printers->setCurrentIndex(printers->count() - 1);
  auto* field = printDialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->isVisible() || field->isEnabled()) << "the print dialog offers a file field";
  auto* buttons = printDialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  buttons->button(QDialogButtonBox::Ok)->click();
}

// Enter pressed in a window that just showed (a message box), where it puts the focus.
inline void pressEnterWhereTheFocusIs(QWidget& window) {
  QApplication::setActiveWindow(&window);
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr || !window.isAncestorOf(focus)) {
    ADD_FAILURE() << "the window gives no widget of its own the focus";
    window.close();
    return;
  }
  QTest::keyClick(focus, Qt::Key_Return);
}

}  // namespace testsupport
