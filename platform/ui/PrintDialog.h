#pragma once
// The print dialog of the suite's programs: Qt's print dialog whose "print to file" printer
// takes no file name in the dialog itself (Qt's file field opens the named file to try it,
// which hangs the window on a FIFO); once the dialog is accepted with that printer, the file
// is chosen in the program's own PDF save dialog (choosePrintFile). Cancel there cancels the
// print and leaves the printer's file as it was.

#include <QPrintDialog>

namespace platform::ui {

class PrintDialog : public QPrintDialog {
 public:
  PrintDialog(QPrinter* printer, QWidget* parent);

  int exec() override;
  void setVisible(bool visible) override;

 private:
  void hideFileField();
};

}  // namespace platform::ui
