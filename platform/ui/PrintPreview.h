#pragma once
// The suite's one print preview: Qt's preview window, whose pages and whose Print button both
// go through the suite's print run. Its Print opens the suite's print dialog (PrintDialog.h:
// no file field; a print to a file names its file in the program's own PDF dialog, which
// starts beside the document printed as File > Print's does, and refuses a FIFO, a folder or
// an open file before it asks to replace one), then prints with
// the printing-status dialog through PrintJob (the PDF made in memory and put in place only
// when whole), and shows its result: a print that failed (a full disk) says so in a box and
// the preview stays; one that printed closes it, as Qt's own does. Qt's own print from the
// preview (Qt's print dialog, the PDF written straight into the user's file, its failure
// dropped) is never reached. Many pages shown at once (the overview of all pages, a zoom out)
// are drawn a few at a time with the window's events served, behind a progress whose Cancel
// goes back to the single page.

#include "platform/ui/Printing.h"

#include <QPrintPreviewDialog>
#include <QString>
#include <filesystem>
#include <functional>

class QAction;
class QPrinter;
class QWidget;

namespace platform::ui {

class PrintStatusDialog;

// A print's pages drawn on printer through the suite's print run (PrintJob.h). preview: the
// printer is the preview's, which writes nothing; status: the status dialog of a real print.
using PrintRun = std::function<PrintResult(QPrinter& printer, bool preview, PrintStatusDialog* status)>;

class PrintPreviewDialog : public QPrintPreviewDialog {
 public:
  // document: the name the status dialog shows; documentFolder: the folder of the file it is
  // made of (empty: none), where a print to a file starts its PDF dialog.
  PrintPreviewDialog(QPrinter& printer, const QString& document, PrintRun run, QWidget* parent,
                     std::filesystem::path documentFolder = {});

  // The preview's Print button.
  QAction* printAction() const { return print_; }
  // What the print from the Print button came to; cancelled when none ran.
  const PrintResult& printed() const { return printed_; }

 private:
  void print();
  void drawShownPagesInSteps();

  QPrinter& printer_;
  QString document_;
  std::filesystem::path documentFolder_;
  PrintRun run_;
  QAction* print_ = nullptr;
  QAction* singlePage_ = nullptr;
  bool drawingInSteps_ = false;
  PrintResult printed_;
};

// The preview, modal; what its print came to (cancelled when none ran).
PrintResult previewAndPrint(QPrinter& printer, const QString& document, const PrintRun& run, QWidget* parent,
                            const std::filesystem::path& documentFolder = {});

}  // namespace platform::ui
