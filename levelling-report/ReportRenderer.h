#pragma once
// Drawing a report on printer pages: the title, the header lines with their parameter
// values, the station table (its heading repeated on every page) and the footer lines.
// The same drawing feeds the viewer's preview, a printer and a PDF file.

#include <QString>

class QPrinter;

namespace quenta {

class Report;

// Sets the page (A4 landscape) and draws report on printer.
void renderReport(const Report& report, QPrinter& printer);
// Draws report into a PDF file; false with the reason when the file cannot be written.
bool renderReportToPdf(const Report& report, const QString& pdfPath, QString* error = nullptr);

}  // namespace quenta
