#pragma once
// The print dialog of the suite's programs: Qt's print dialog whose "print to file" printer
// takes no file name in the dialog itself (Qt's file field opens the named file to try it,
// which hangs the window on a FIFO); once the dialog is accepted with that printer, the file
// is chosen in the program's own PDF save dialog (choosePrintFile), which starts beside the
// file of the document printed. Cancel there cancels the print and leaves the printer's file
// as it was.

#include <QPrintDialog>

#include <filesystem>

namespace platform::ui {

class PrintDialog : public QPrintDialog {
 public:
  // The document printed is the one of the view at parent or above it, if any.
  PrintDialog(QPrinter* printer, QWidget* parent);

  // The folder of the file the print is made of (empty: none), where the PDF dialog starts.
  void setDocumentFolder(const std::filesystem::path& folder) { documentFolder_ = folder; }

  int exec() override;
  void setVisible(bool visible) override;

 private:
  void hideFileField();

  std::filesystem::path documentFolder_;
};

}  // namespace platform::ui
