#pragma once
// The modeless printing-status dialog of a print job: the document, the printer and port,
// the page being printed and Cancel. The print run pumps the thread's messages before each
// page and aborts the job once Cancel was pressed (or the dialog was closed).

#include "platform/ui/UserInputHold.h"

#include <QDialog>

class QLabel;
class QPrinter;
class QPushButton;

namespace platform::ui {

class PrintStatusDialog : public QDialog {
 public:
  // A top-level window: the main window it would belong to is disabled while printing.
  PrintStatusDialog(const QString& document, const QString& printer, const QString& port, QWidget* parent = nullptr);

  void setPage(int page);
  QString pageText() const;
  bool cancelled() const { return cancelled_; }
  // The window's events served (the dialog drawn, its Cancel heard): false once the user
  // cancelled. Asked before each page and between the pieces of a long preparation.
  bool servedAndGoingOn();
  QPushButton* cancelButton() const { return cancel_; }
  // Cancel (also Escape and closing the window): marks the job; the dialog stays until the
  // job ends.
  void reject() override;

 private:
  QLabel* page_;
  QPushButton* cancel_;
  bool cancelled_ = false;
};

// The status dialog of a job on printer, up while this lives with the other windows' input
// held: the printer, or "PDF" and the file's name for a print to a file.
class ShownPrintStatus {
 public:
  ShownPrintStatus(QPrinter& printer, const QString& document);
  PrintStatusDialog& dialog() { return dialog_; }

 private:
  PrintStatusDialog dialog_;
  UserInputHold hold_;
};

}  // namespace platform::ui
