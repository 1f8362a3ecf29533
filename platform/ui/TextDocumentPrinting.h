#pragma once
// A rich-text document (an HTML page of a view) printed through the suite's print run
// (PrintJob.h) rather than by the document's own print, which writes a PDF straight into the
// user's file and keeps its failures to itself. The pages are the document laid out on the
// printer's page, from the first to the last the printer asks for.

#include "platform/ui/Printing.h"

class QPrinter;
class QTextDocument;

namespace platform::ui {

class PrintStatusDialog;

PrintResult printTextDocument(const QTextDocument& document, QPrinter& printer, bool preview,
                              PrintStatusDialog* status);

}  // namespace platform::ui
