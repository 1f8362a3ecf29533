// The wizard sheet: reading the file, the data lines and the preview range, and the run.
#include "coordinate-editor/program/UserAsciiWizard.h"

#include "coordinate-editor/program/MirelTexts.h"
#include "maker/txq002/UserAsciiLines.h"
#include "platform/fs/AtomicSave.h"

#include <QVBoxLayout>

#include <algorithm>

#include <cstring>

namespace mirel {

// Lines from an earlier call are dropped first, so a file that cannot be read leaves the list
// empty.
bool ReadWizardLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  std::string bytes;
  if (!platform::fs::readFile(path, bytes, kWizardFileLimit)) return false;
  return UserAsciiFile::SplitFileLinesInPieces(bytes, kWizardPiece, lines);
}

int RunUserAsciiWizard(const std::string& path, UserAsciiFile::_USERDEFTEMPLATE& record, QWidget* parent) {
  CUserAsciiWizardSheet sheet(path, record, parent);
  // Reading comes before showing the sheet, so the pages have their lines from the start. The
  // caller cannot tell an unreadable file from a cancelled wizard.
  if (!sheet.ReadFile()) return kWizardCancelled;
  const int result = sheet.DoModal();
  if (result == CPropertySheetEx::ID_WIZFINISH) return kWizardFinished;
  if (result == kWizardBack) return kWizardBack;
  return kWizardCancelled;
}

}  // namespace mirel

// The record is held by reference: changes made through m_template reach the caller's record at
// once, and it must outlive the sheet.
CUserAsciiWizardSheet::CUserAsciiWizardSheet(const std::string& path, UserAsciiFile::_USERDEFTEMPLATE& record,
                                             QWidget* parent)
    : CPropertySheetEx(mirel::programQText(mirel::IDS_WIZARD_CAPTION), parent), m_strPath(path), m_template(record) {
  setObjectName(QStringLiteral("CUserAsciiWizardSheet"));
  AddPage(&m_page1);
  AddPage(&m_page2);
  AddPage(&m_page3);
  AddPage(&m_page4);
  SetWizardMode();
}

bool CUserAsciiWizardSheet::ReadFile() {
  if (!mirel::ReadWizardLines(m_strPath, m_lines)) return false;
  // The keyword may fill its whole array without a terminating zero, so the length is bounded by
  // the array size.
  SetKeyword(std::string(m_template.keyword, ::strnlen(m_template.keyword, sizeof m_template.keyword)));
  return true;
}

void CUserAsciiWizardSheet::SetKeyword(const std::string& keyword) {
  m_dataLines = UserAsciiFile::DataLines(m_lines, keyword);
  // A new keyword changes the number of data lines, so the old range no longer fits and the
  // preview returns to all of them.
  SetPreviewRange(1, DataLineCount());
}

// Rows count from 1 and both ends are included. With 10 data lines, 0 to 20 becomes 1 to 10, while
// 8 to 5 gives an empty preview.
void CUserAsciiWizardSheet::SetPreviewRange(int startRow, int endLine) {
  m_nStartRow = std::max(startRow, 1);
  m_nEndLine = std::min(endLine, DataLineCount());
  m_previewLines.clear();
  for (int line = m_nStartRow; line <= m_nEndLine; ++line)
    m_previewLines.push_back(m_dataLines[static_cast<std::size_t>(line - 1)]);
}

CUserAsciiWizardPage::CUserAsciiWizardPage(unsigned templateId, const char* title) : CPropertyPageEx(templateId) {
  SetCaption(QString::fromLatin1(title));
}

CUserAsciiWizardSheet* CUserAsciiWizardPage::WizardSheet() const { return qobject_cast<CUserAsciiWizardSheet*>(Sheet()); }

QWidget* CUserAsciiWizardPage::AddPreviewPlaceholder(QLayout* layout) {
  auto* placeholder = new QWidget(TemplateArea());
  placeholder->setMinimumSize(520, 220);
  layout->addWidget(placeholder);
  // Registered under the id that OnInitDialog looks for; a page without this placeholder gets no
  // view.
  SetControl(mirel::IDC_PREVIEW, placeholder);
  return placeholder;
}

bool CUserAsciiWizardPage::OnInitDialog() {
  const bool result = CPropertyPageEx::OnInitDialog();
  AllowEmptyFields(true);
  if (GetDlgItem(mirel::IDC_PREVIEW) != nullptr) {
    m_pView = new CListWizardView();
    if (!m_pView->CreateInPlace(this, mirel::IDC_PREVIEW)) {
      // A view that could not be created is deleted at once, and View() then returns null.
      delete m_pView;
      m_pView = nullptr;
    }
  }
  return result;
}

void CUserAsciiWizardPage::OnDestroy() {
  m_pView = nullptr;  // the page's window, and the view in it, are going
  CPropertyPageEx::OnDestroy();
}
