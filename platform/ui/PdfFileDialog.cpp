#include "platform/ui/PdfFileDialog.h"

#include "platform/text/qt/QtText.h"
#include "platform/ui/FileDialog.h"

namespace platform::ui {

namespace {

// The folder of the last PDF file chosen in this process.
std::filesystem::path& lastFolder() {
  static std::filesystem::path folder;
  return folder;
}

}  // namespace

std::filesystem::path pdfStartFolder() { return startFolder(lastFolder()); }

QString choosePdfFile(QWidget* parent, const QString& caption, const QString& filter, const QString& suggestedName) {
  FileDialog dialog(parent, FileDialog::Mode::Save, caption);
  dialog.setFolder(pdfStartFolder());
  dialog.setFilters(filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
  dialog.setDefaultSuffix("pdf");
  if (!suggestedName.isEmpty()) dialog.setFileName(text::toFileName(suggestedName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedPath().empty()) return {};
  lastFolder() = dialog.selectedPath().parent_path();
  return text::fromFileName(dialog.selectedPath().string());
}

}  // namespace platform::ui
