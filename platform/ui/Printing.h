#pragma once
// Printing a view as the framework did: OnPreparePrinting sets the page count, then for
// each page OnPrepareDC (which may end the run) and OnPrint, between OnBeginPrinting and
// OnEndPrinting. The same run feeds the printer, a PDF file and the print preview. Pages go
// from the first to the last asked for, clamped to the view's minimum and maximum page, last
// page first when the printer asks for that order; a maximum of PrintInfo::kUnknownMaxPage
// prints until OnPrepareDC ends the run. A PDF file is written into memory and
// replaces the file named only when the job is complete (PrintFileTarget.h), through the
// replacement that reports a full disk; a file that may not be
// replaced (a FIFO, a device, a folder) is refused without being opened.

#include <QString>
#include <filesystem>
#include <string>

class QPrinter;
class QWidget;

namespace platform::ui {

class PrintStatusDialog;
class PumpedProgress;
class View;

struct PrintResult {
  bool ok = true;
  bool cancelled = false;  // OnPreparePrinting or the user declined; nothing was printed
  bool aborted = false;    // Cancel in the status dialog or a refused page: the job was aborted
  int pages = 0;
  std::string error;       // names the printer or file and the reason
  explicit operator bool() const { return ok; }
};

// Prints the view on printer, which is set up already (printer, file, page range). With a
// status dialog, each page is shown in it, and the thread's messages are pumped before each
// page and at each ask of a long preparation (PrintInfo::m_goOnPreparing); Cancel there
// aborts the job (ok stays true: the user asked for it), or ends the preparation (cancelled).
// With progress, the window's events are served before each page and while the view
// prepares, and its Cancel stops the pages (aborted: a preview of part of them is no preview).
PrintResult printView(View& view, QPrinter& printer, bool preview = false, PrintStatusDialog* status = nullptr,
                      PumpedProgress* progress = nullptr);
// The print-to-file prompt: the program's own PDF save dialog (PdfFileDialog.h) with the
// framework's caption, starting beside the printed document's file (documentFolder) where it
// has one, offering proposed (a whole path: in its folder), else the framework's name. The
// file chosen; empty when the user cancelled.
QString askPrintFile(QWidget* parent, const QString& proposed = {}, const std::filesystem::path& documentFolder = {});
// A printer that writes a PDF file but has no file name yet asks for one (askPrintFile).
// False when the user cancelled; true, and the printer unchanged, for any other printer.
bool choosePrintFile(QPrinter& printer, QWidget* parent);
// Points printer at a PDF file of the user's (a report exported): its print job (PrintJob.h)
// writes the PDF into memory and puts it in place only when whole.
void setPdfFile(QPrinter& printer, const QString& file);
// Prints the view into a PDF file.
PrintResult printViewToPdf(View& view, const std::string& pdfPath);
// The printer the print dialog starts from, shared by the program's views as the
// framework's application printer was; File Print Setup changes it.
QPrinter& applicationPrinter();
// File Print Setup (ID_FILE_PRINT_SETUP): the page setup of the application's printer;
// false when the user cancelled.
bool printSetup(QWidget* parent);
// The print dialog (PrintDialog.h) on the application's printer, then the print with the
// printing-status dialog, the other windows' input held meanwhile (ID_FILE_PRINT); a
// failure is shown.
PrintResult printViewWithDialog(View& view, QWidget* parent);
// The print preview window (ID_FILE_PRINT_PREVIEW), PrintPreview.h's, on the application's
// printer: its pages and its Print button run as printViewWithDialog's print; what that
// print came to (cancelled when none ran; a failure was shown).
PrintResult previewView(View& view, QWidget* parent);
// Tells the user why a print failed (the reason in the program's language); nothing when
// error is empty.
void showPrintFailure(const std::string& error);
// Gives the view the standard print and preview commands.
void addPrintCommands(View& view);

}  // namespace platform::ui
