#pragma once
// The program's save dialog for a PDF file (printing to a file, exporting a PDF): the
// suite's file dialog (FileDialog.h), starting in the folder last chosen in this process,
// else in the user's documents folder; it refuses, with the reason and without closing, a
// name that may not be written before it asks to replace one.

#include <QString>

#include <filesystem>

class QWidget;

namespace platform::ui {

// The chosen file as platform/text's fromFileName gives it (its bytes kept), or an empty
// string when the user cancelled. filter: Qt's form ("PDF (*.pdf);;All (*)"); suggestedName
// is offered in the start folder (a whole path: in its own folder).
QString choosePdfFile(QWidget* parent, const QString& caption, const QString& filter, const QString& suggestedName);

// The folder the dialog starts in.
std::filesystem::path pdfStartFolder();

}  // namespace platform::ui
