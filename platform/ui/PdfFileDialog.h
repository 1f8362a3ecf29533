#pragma once
// The program's own save dialog for a PDF file (printing to a file, exporting a PDF): Qt's
// file dialog, not the platform's, that starts in the folder last chosen in this process,
// else in the user's documents folder, and that refuses, with the reason and without
// closing, a name that may not be written (a FIFO, a device, a read-only file: platform/fs's
// check of a file to replace); a folder typed as the name opens that folder.

#include <QString>

class QWidget;

namespace platform::ui {

// The chosen file, or an empty string when the user cancelled. filter as QFileDialog takes
// it; suggestedName is offered in the start folder (a whole path: in its own folder).
QString choosePdfFile(QWidget* parent, const QString& caption, const QString& filter, const QString& suggestedName);

// The folder the dialog starts in.
QString pdfStartFolder();

}  // namespace platform::ui
