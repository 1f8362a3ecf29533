/*
 * Runs the save dialog for a PDF and works out the folder it opens in. documentFolderOf climbs
 * from a widget to a document's folder, which can be passed on to choosePdfFile or pdfStartFolder;
 * both look up the start folder under the same kind, kPdfKind.
 */
#include "platform/ui/PdfFileDialog.h"

#include "platform/text/qt/QtText.h"
#include "platform/ui/Document.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/View.h"

namespace platform::ui {

namespace {

// The kind of every PDF dialog: the folder last chosen for one is the next one's start.
constexpr const char* kPdfKind = "PDF";

}  // namespace

std::filesystem::path pdfStartFolder(const std::filesystem::path& documentFolder) {
  return startFolderOf(kPdfKind, documentFolder);
}

std::filesystem::path documentFolderOf(const QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget())
    if (const auto* view = dynamic_cast<const View*>(widget); view != nullptr && view->GetDocument() != nullptr) {
      const std::string& file = view->GetDocument()->GetPathName();
      // A document without a path does not end the search: the loop goes on to the parents, where
      // an enclosing view may show a file.
      if (!file.empty()) return std::filesystem::path(file).parent_path();
    }
  return {};
}

QString choosePdfFile(QWidget* parent, const QString& caption, const QString& filter, const QString& suggestedName,
                      const std::filesystem::path& documentFolder) {
  FileDialog dialog(parent, FileDialog::Mode::Save, caption);
  dialog.setStartFolder(kPdfKind, documentFolder);
  dialog.setFilters(filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
  dialog.setDefaultSuffix("pdf");
  if (!suggestedName.isEmpty()) {
    const std::filesystem::path suggested = text::toFileName(suggestedName);
    const bool besideTheDocument = !documentFolder.empty() && dialog.folder() == documentFolder;
    // Beside the document only the last part is kept, so a suggested /tmp/a.pdf becomes a.pdf
    // there; otherwise the whole path stands.
    dialog.setFileName(besideTheDocument ? suggested.filename() : suggested);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedPath().empty()) return {};
  return text::fromFileName(dialog.selectedPath().string());
}

}  // namespace platform::ui
