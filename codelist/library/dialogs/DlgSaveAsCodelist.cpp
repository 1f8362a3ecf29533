/*
 * Collects a name and a folder and saves the manager's current code list under them. OnInitDialog
 * prefills both edits, and OnEnableOk asks the manager whether each entry is valid. OnOK then
 * takes one of two paths: SaveCodelist changes the current list in place, while
 * CopyAndSaveCodelist saves a copy and puts it in the original's place. Both act through the
 * manager's notion of the current code list, so the order of the SetCurrentCodelist calls decides
 * which list each step touches.
 */
#include "codelist/library/dialogs/DlgSaveAsCodelist.h"

#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/model/LibraryResources.h"
#include "codelist/library/model/TextRules.h"
#include "platform/registry/AppProfile.h"
#include "platform/text/Gbk.h"
#include "platform/text/qt/QtText.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const char* const kSection = "CDlgSaveAsCodelist";
const char* const kFolderEntry = "FolderName";
constexpr unsigned kPathPicture = 9;

}  // namespace

CDlgSaveAsCodelist::CDlgSaveAsCodelist(CCLObjectManager& manager, QWidget* parent)
    : CDialogEx(IDD, parent), m_pCLObjectManager(&manager) {}

CDlgSaveAsCodelist::CDlgSaveAsCodelist(QWidget* parent) : CDialogEx(IDD, parent) {}

CDlgSaveAsCodelist::~CDlgSaveAsCodelist() = default;

int CDlgSaveAsCodelist::DoModal() {
  kdr::LibraryResources scope;
  return CDialogEx::DoModal();
}

void CDlgSaveAsCodelist::BuildTemplate() {
  setWindowTitle(QStringLiteral("Sane copy as"));
  auto* layout = new QGridLayout(TemplateArea());
  auto* name = new QLineEdit(TemplateArea());
  auto* folder = new QLineEdit(TemplateArea());
  layout->addWidget(new QLabel(QStringLiteral("Block name"), TemplateArea()), 0, 0);
  layout->addWidget(name, 0, 1);
  layout->addWidget(new QLabel(QString::fromUtf8("Directory\xEF\xBC\x9A"), TemplateArea()), 1, 0);
  layout->addWidget(folder, 1, 1);
  SetControl(IDC_NAME, name);
  SetControl(IDC_FOLDER, folder);
  OkButton()->setText(QStringLiteral("Confirm"));
}

bool CDlgSaveAsCodelist::OnInitDialog() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  CDialogEx::OnInitDialog();
  if (!m_pCLObjectManager) return false;
  CCLObjectManager& manager = *m_pCLObjectManager;
  m_pEditName =
      AddPicEdit(IDC_NAME, QString::fromStdString(manager.GetDefVals().m_CodelistNameLength.GetWidthText()), 0);
  if (!m_pEditName) return false;
  m_pEditName->setText(kdr::widgetText(manager.GetCurrentCodelist()));
  m_pEditFolder = AddPicEdit(IDC_FOLDER, kPathPicture, 0);
  if (!m_pEditFolder) return false;
  m_pEditFolder->EnableRemovableDrives(true);
  QString folder;
  // A list that is not new starts from its own database name. A new one starts from the folder
  // remembered by the last OnOK, or from the manager's database path when none is stored.
  if (!manager.IsCurrentCodelistNew()) {
    folder = kdr::widgetText(manager.GetCurrentCodelistDBName());
  } else {
    folder = QString::fromStdString(platform::registry::getProfileString(kSection, kFolderEntry));
    if (folder.isEmpty()) folder = kdr::widgetText(manager.GetDatabasePath());
  }
  m_pEditFolder->setText(folder);
  // Connected after both edits are filled, so prefilling does not run the change handlers; the
  // EnableOkButton call below makes the first check.
  connect(m_pEditName, &QLineEdit::textChanged, this, [this] { OnChangeName(); });
  connect(m_pEditFolder, &QLineEdit::textChanged, this, [this] { OnChangeFolder(); });
  EnableOkButton();
  return true;
}

bool CDlgSaveAsCodelist::IsCodelistNameValid() {
  if (!m_pEditName || !m_pCLObjectManager) return false;
  return m_pCLObjectManager->IsCodelistNameValid(kdr::engineText(m_pEditName->text()), false);
}

bool CDlgSaveAsCodelist::IsFolderValid() {
  if (!m_pEditFolder || !m_pCLObjectManager) return false;
  // The strict conversion gives no value for text that code page 936 cannot hold, so such a folder
  // is invalid before the manager is asked.
  const auto folder = platform::text::toGbkStrict(m_pEditFolder->text().trimmed());
  return folder && m_pCLObjectManager->IsFolderNameValid(*folder);
}

bool CDlgSaveAsCodelist::OnEnableOk() {
  // An edit that does not exist is passed over, so this can be called before OnInitDialog has
  // created the edits.
  if (m_pEditName && !IsCodelistNameValid()) return false;
  if (m_pEditFolder && !IsFolderValid()) return false;
  return CDialogEx::OnEnableOk();
}

bool CDlgSaveAsCodelist::Entered(std::string& name, std::string& folder) {
  name = kdr::trimBlanks(kdr::engineText(m_pEditName->text()));
  const auto typed = platform::text::toGbkStrict(m_pEditFolder->text().trimmed());
  if (!typed) return false;
  // Kept as typed: folders of this system tell upper from lower case.
  folder = *typed;
  return !name.empty() && !folder.empty();
}

bool CDlgSaveAsCodelist::SaveCodelist() {
  std::string name, folder;
  if (!m_pCLObjectManager || !Entered(name, folder)) return false;
  CCLObjectManager& manager = *m_pCLObjectManager;
  try {
    // Compared exactly, so a change of case alone is still a rename: "doors" entered as "Doors"
    // updates the name, and an unchanged name skips the call.
    if (name != manager.GetCurrentCodelist()) manager.UpdateCurrentCodelist(name);
    manager.UpdateCurrentCodelistDBName(folder);
    manager.SaveCurrentCodelist();
  } catch (const CCLObjectException& error) {
    error.ReportError();
    return false;
  }
  return true;
}

bool CDlgSaveAsCodelist::CopyAndSaveCodelist() {
  std::string name, folder;
  if (!m_pCLObjectManager || !Entered(name, folder)) return false;
  CCLObjectManager& manager = *m_pCLObjectManager;
  try {
    manager.CopyCurrentCodelist(name);
  } catch (const CCLObjectException& error) {
    error.ReportError();
    return false;
  }
  // Kept because the next step makes the copy current, and the original's name is needed again
  // both to undo and to remove it.
  const std::string previous = manager.GetCurrentCodelist();
  try {
    manager.SetCurrentCodelist(name);
    manager.UpdateCurrentCodelistDBName(folder);
    manager.SaveCurrentCodelist();
  } catch (const CCLObjectException& error) {
    error.ReportError();
    try {
      manager.DeleteCurrentCodelist();
      manager.SetCurrentCodelist(previous);
    } catch (const CCLObjectException& undo) {
      undo.ReportError();
    }
    return false;
  }
  // RemoveCurrentCodelist acts on whichever list is current. With "A" saved as "B", this goes back
  // to "A", removes it from the manager and ends on "B". It comes after the save, so a failed save
  // leaves "A" loaded.
  manager.SetCurrentCodelist(previous);
  manager.RemoveCurrentCodelist();
  manager.SetCurrentCodelist(name);
  return true;
}

void CDlgSaveAsCodelist::OnOK() {
  if (!m_pCLObjectManager) return;
  // Written before the save is tried, so the folder is remembered even when saving fails and the
  // dialog stays open.
  if (m_pEditFolder)
    platform::registry::writeProfileString(kSection, kFolderEntry, m_pEditFolder->text().trimmed().toStdString());
  bool saved = false;
  if (m_pCLObjectManager->IsCurrentCodelistNew()) {
    saved = SaveCodelist();
  } else {
    const std::string entered = kdr::trimBlanks(kdr::engineText(m_pEditName->text()));
    // Ignoring case here sends "doors" entered as "Doors" to SaveCodelist, which renames in place;
    // "Windows" would go to CopyAndSaveCodelist.
    saved = platform::text::equalsNoCase(entered, kdr::trimBlanks(m_pCLObjectManager->GetCurrentCodelist()))
                ? SaveCodelist()
                : CopyAndSaveCodelist();
  }
  if (saved) CDialogEx::OnOK();
}
