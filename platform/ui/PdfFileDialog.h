#pragma once
// The program's save dialog for a PDF file (printing to a file, exporting a PDF): the
// suite's file dialog (FileDialog.h), starting beside the document the PDF is made of, else in
// the folder last chosen for a PDF in this process, else in the user's documents folder; it
// refuses, with the reason and without closing, a name that may not be written before it
// asks to replace one.

#include <QString>

#include <filesystem>

class QWidget;

namespace platform::ui {

// The chosen file as platform/text's fromFileName gives it (its bytes kept), or an empty
// string when the user cancelled. filter: Qt's form ("PDF (*.pdf);;All (*)"); suggestedName
// is offered in the start folder (a whole path: in its own folder, unless the PDF starts
// beside its document). documentFolder: the folder of the file the PDF is made of (a
// report's data file, the document printed); empty when it has none.
QString choosePdfFile(QWidget* parent, const QString& caption, const QString& filter, const QString& suggestedName,
                      const std::filesystem::path& documentFolder = {});

// The folder the dialog starts in.
std::filesystem::path pdfStartFolder(const std::filesystem::path& documentFolder = {});

// The folder of the file shown by the document of the view at widget or above it; empty
// where none shows a file.
std::filesystem::path documentFolderOf(const QWidget* widget);

}  // namespace platform::ui
