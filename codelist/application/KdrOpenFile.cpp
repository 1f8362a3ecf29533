/*
 * Runs a modal open dialog and returns the chosen path, reading the start folder from the profile
 * beforehand and writing the chosen one back after OK, so the next dialog starts where this one
 * ended.
 */
#include "codelist/application/KdrOpenFile.h"

#include "codelist/library/views/KDRFormView.h"
#include "maker/uxk002/CustomFileDialog.h"
#include "platform/registry/AppProfile.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/text/qt/QtText.h"

namespace kdrapp {

std::string AskCodelistToOpen(QWidget* parent) {
  CCustomFileDialog dialog(0, true, nullptr, QStringLiteral("crf"), QString(), CCustomFileDialog::OFN_HIDEREADONLY,
                           QStringLiteral("Vendb files *.crf|*.crf||"), parent);
  const std::string folder = platform::registry::getProfileString(kdr::kSaveAsSection, kdr::kSaveAsFolderEntry, "");
  // The folder the last open or save chose, else the active window's list's.
  if (!folder.empty())
    dialog.m_ofn.lpstrInitialDir = platform::text::fromFileName(folder);
  else
    dialog.setStartFolder({}, platform::ui::activeDocumentFolder());
  // Cancel returns before the profile is written, so the remembered folder stays as it was.
  if (dialog.DoModal() != platform::ui::IDOK) return {};
  const std::string path = platform::text::toFileName(dialog.GetPathName());
  platform::registry::writeProfileString(kdr::kSaveAsSection, kdr::kSaveAsFolderEntry, kdr::saveAsFolder(path));
  return path;
}

}  // namespace kdrapp
