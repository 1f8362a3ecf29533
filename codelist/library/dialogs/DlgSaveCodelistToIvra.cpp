/*
 * Sets up a save dialog with the library's title, a default extension, the code list's name as the
 * suggested file and a filter, then lets an optional callback judge the chosen path.
 */
#include "codelist/library/dialogs/DlgSaveCodelistToIvra.h"

#include "codelist/library/dialogs/DialogTexts.h"

namespace {

constexpr unsigned IDS_SAVE_AS_IVRA = 61282;
const char* const kBuiltInFilter = "Ivra files *.ivr|*.ivr|All files *.*|*.*||";
const char* const kExtension = "ivr";

}  // namespace

CDlgSaveCodelistToIvra::CDlgSaveCodelistToIvra(unsigned templateId, const char*, const std::string& fileName,
                                               unsigned filterId, QWidget* parent)
    : CCustomFileDialog(templateId, false, nullptr, QString(), QString(), 2, QString(), parent),
      filterId_(filterId) {
  m_ofn.Flags |= OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
  m_ofn.lpstrTitle = kdr::libraryText(IDS_SAVE_AS_IVRA);
  m_ofn.lpstrDefExt = QString::fromLatin1(kExtension);
  selectFile(kdr::widgetText(fileName));
  m_ofn.lpstrFilter = FilterFor(kdr::libraryText(filterId_));
}

QString CDlgSaveCodelistToIvra::FilterFor(const QString& preferred) {
  // Lower-cased first, so a filter with "*.IVR" is accepted too; an empty string takes the
  // built-in filter.
  if (preferred.toLower().contains(QStringLiteral(".") + QString::fromLatin1(kExtension))) return preferred;
  return QString::fromLatin1(kBuiltInFilter);
}

// 0 accepts the file and 1 refuses it; with no check set, each name is accepted.
int CDlgSaveCodelistToIvra::OnFileNameOK() { return !accepts_ || accepts_(GetPath().string()) ? 0 : 1; }
