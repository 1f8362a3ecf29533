#pragma once
// One print job's run, as every print of the suite runs it: the file the printer writes is
// checked before anything opens it and replaced only when the job is whole (PrintFileTarget.h);
// with a printing-status dialog the window's events are served before each page, the page is
// shown, and Cancel there aborts the job, leaving the file as it was. The caller draws the
// pages between begin and finish, asking goOn and startPage before each one.

#include "platform/ui/PrintFileTarget.h"
#include "platform/ui/Printing.h"

#include <optional>

class QPainter;
class QPrinter;

namespace platform::ui {

class PrintStatusDialog;

class PrintJob {
 public:
  // A job on printer, which is set up already (printer, file, page range); without status
  // it runs without serving the window's events. A preview's job draws on the preview's
  // pages: its printer writes nothing, and its file (if it names one) is left alone.
  enum class Kind { Print, Preview };
  PrintJob(QPrinter& printer, PrintStatusDialog* status, Kind kind = Kind::Print);

  // Starts painter on the printer; false, with the reason in result(), when the file is
  // refused or the printer does not start.
  bool begin(QPainter& painter);
  // Before drawing page: the window's events served and the page shown; false once the user
  // cancelled (the job is aborted).
  bool goOn(int page);
  // Starts page on the paper (a new sheet after the first); false, with the reason, when the
  // printer refuses it.
  bool startPage(int page);
  // Ends the job: an aborted one leaves the file as it was, a whole one replaces it. What the
  // job came to.
  PrintResult finish(QPainter& painter);

  const PrintResult& result() const { return result_; }

 private:
  QPrinter& printer_;
  PrintStatusDialog* status_;
  std::optional<PrintFileTarget> file_;
  PrintResult result_;
};

}  // namespace platform::ui
