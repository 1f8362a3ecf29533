/*
 * Shows the properties of the current code list on two pages: one edits its name and author, the
 * other displays its date and directory. The pages hold no manager of their own but ask the sheet
 * for it whenever they need it. Edits stay in the fields until OK; the general page checks them
 * when it is left and again before it writes them to the manager. The update is skipped if the
 * name is empty or either text would be refused.
 */
#include "codelist/library/dialogs/PSCodelist.h"

#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/dialogs/FitPage.h"
#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/LibraryResources.h"
#include "codelist/library/model/TextRules.h"
#include "platform/process/LoginName.h"
#include "platform/text/Gbk.h"
#include "platform/text/qt/QtText.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr unsigned IDS_NEW_CODE_BLOCK = 61478;
constexpr unsigned IDS_CODE_BLOCK_ATTRIBUTE = 61479;
// Number of X characters in the mask of the author field; kDirectoryLength does the same for the
// directory field.
constexpr int kAuthorLength = 30;
constexpr int kDirectoryLength = 155;

// Null when the page's sheet is not a CPSCodelist or the sheet has no manager, so callers have to
// test the result.
CCLObjectManager* managerOf(const platform::ui::PropertyPage& page) {
  auto* sheet = qobject_cast<CPSCodelist*>(page.Sheet());
  return sheet ? sheet->GetCLObjectManager() : nullptr;
}

// The current code list's name, author and date; fewer entries when the model refuses.
CCLObjectManager::StringArray currentItem(CCLObjectManager& manager) {
  CCLObjectManager::StringArray item;
  manager.GetCodelistItem(manager.GetCodelistIndex(manager.GetCurrentCodelist()), item);
  return item;
}

// Gives an empty text for an index past the end, which lets the pages fill their fields from a
// short item without checking its size.
std::string entry(const CCLObjectManager::StringArray& item, std::size_t index) {
  return index < item.size() ? item[index] : std::string();
}

std::string trimmed(const QString& text) { return kdr::trimBlanks(kdr::engineText(text)); }

}  // namespace

// --- "General status" ------------------------------------------------------------------

void CPPCodelistGeneral::BuildTemplate() {
  auto* layout = new QGridLayout(TemplateArea());
  auto* name = new QLineEdit(TemplateArea());
  auto* author = new QLineEdit(TemplateArea());
  layout->addWidget(new QLabel(QStringLiteral("Block name"), TemplateArea()), 0, 0);
  layout->addWidget(name, 0, 1);
  layout->addWidget(new QLabel(QString::fromUtf8("author："), TemplateArea()), 1, 0);
  layout->addWidget(author, 1, 1);
  SetControl(IDC_NAME, name);
  SetControl(IDC_AUTHOR, author);
}

// The size recorded here is read by the sheet's FitPage through CreatedSize.
int CPPCodelistGeneral::OnCreate() {
  m_sizeCreate = TemplateArea() ? TemplateArea()->sizeHint() : QSize();
  return CPropertyPageEx::OnCreate();
}

CCLObjectManager* CPPCodelistGeneral::Manager() const { return managerOf(*this); }

bool CPPCodelistGeneral::OnInitDialog() {
  CPropertyPageEx::OnInitDialog();
  AllowEmptyFields(true);
  CCLObjectManager* manager = Manager();
  if (!manager) return false;
  CCLObjectManager::StringArray item;
  try {
    item = currentItem(*manager);
  } catch (const CCLObjectException&) {
    // Returns before the edit fields are set up. The other methods test the edit pointers, so that
    // OK stays unavailable and nothing is written.
    return true;
  }
  m_pEditName = AddPicEdit(IDC_NAME, QString::fromStdString(manager->GetDefVals().m_CodelistNameLength.GetWidthText()), 0);
  if (m_pEditName) {
    m_pEditName->setText(kdr::widgetText(entry(item, 0)));
    // Connected after the text is set, so that filling in the stored name does not count as a
    // change by the user.
    connect(m_pEditName, &QLineEdit::textChanged, this, [this] { OnChangeName(); });
  }
  m_pEditAuthor = AddPicEdit(IDC_AUTHOR, QString(kAuthorLength, QLatin1Char('X')), 0);
  if (m_pEditAuthor) {
    const QString user = QString::fromStdString(platform::process::loginName());
    // An empty current name means a new code list, for which the login name is proposed as author.
    // An existing list shows its stored author, and so does a new one if no login name is found.
    m_pEditAuthor->setText(manager->GetCurrentCodelist().empty() && !user.isEmpty() ? user
                                                                                    : kdr::widgetText(entry(item, 1)));
  }
  EnableOkButton();
  return true;
}

// Decides from the trimmed name alone; the author and the stored length are checked later, in
// BothAccepted.
bool CPPCodelistGeneral::OnEnableOk() {
  CCLObjectManager* manager = Manager();
  if (!manager || !m_pEditName) return false;
  const std::string name = trimmed(m_pEditName->text());
  if (name.empty()) return false;
  // In GBK the second byte of a character can have the value of an ASCII character, so a plain
  // byte search could report a forbidden character inside a valid one.
  if (platform::text::gbkFindFirstOf(name, kdr::STR_INVALID_NAME_CHARS) != std::string::npos) return false;
  // The list's own name has to pass before the loop, which would otherwise find it among the
  // existing names and refuse it. The comparison ignores case, so changing only the case is
  // allowed too.
  if (platform::text::equalsNoCase(name, manager->GetCurrentCodelist())) return true;
  for (unsigned i = 0; i < manager->GetCountOfCodelist(); ++i)
    if (platform::text::equalsNoCase(name, manager->GetCodelist(i))) return false;
  return CPropertyPageEx::OnEnableOk();
}

// Asks in advance whether both updates would be accepted. Name and author are written by two
// separate calls, so without this test a refused author could leave the new name already applied.
bool CPPCodelistGeneral::BothAccepted(const std::string& name, const std::string& author) const {
  CCLObjectManager* manager = Manager();
  return manager && manager->IsCodelistNameValid(name, false) && kdr::fitsStoredField(name, kdr::kStoredNameBytes) &&
         kdr::fitsStoredField(author, kdr::kStoredNameBytes);
}

// An empty name does not hold the user on the page, because OnOK writes nothing in that case.
bool CPPCodelistGeneral::OnKillActive() {
  if (!CPropertyPageEx::OnKillActive()) return false;
  if (!Manager() || !m_pEditName || !m_pEditAuthor) return true;
  const std::string name = trimmed(m_pEditName->text());
  // A name or author the model would refuse keeps the sheet open: both are applied or none.
  return name.empty() || BothAccepted(name, trimmed(m_pEditAuthor->text()));
}

// Repeats the checks before writing and passes on to the base class whether or not anything was
// written.
void CPPCodelistGeneral::OnOK() {
  CCLObjectManager* manager = Manager();
  if (manager && m_pEditName && m_pEditAuthor) {
    const std::string name = trimmed(m_pEditName->text());
    const std::string author = trimmed(m_pEditAuthor->text());
    if (!name.empty() && BothAccepted(name, author)) {
      try {
        manager->UpdateCurrentCodelist(name);
        manager->UpdateCurrentCodelistAuthor(author);
      } catch (const CCLObjectException&) {
      }
    }
  }
  CPropertyPageEx::OnOK();
}

// --- "Extend" --------------------------------------------------------------------------

void CPPCodelistExtended::BuildTemplate() {
  auto* layout = new QGridLayout(TemplateArea());
  auto* date = new QLabel(QStringLiteral("Date"), TemplateArea());
  auto* directory = new QLineEdit(TemplateArea());
  layout->addWidget(new QLabel(QString::fromUtf8("Modify："), TemplateArea()), 0, 0);
  layout->addWidget(date, 0, 1);
  layout->addWidget(new QLabel(QString::fromUtf8("Directory："), TemplateArea()), 1, 0);
  layout->addWidget(directory, 1, 1);
  SetControl(IDC_DATE, date);
  SetControl(IDC_DIRECTORY, directory);
}

int CPPCodelistExtended::OnCreate() {
  m_sizeCreate = TemplateArea() ? TemplateArea()->sizeHint() : QSize();
  return CPropertyPageEx::OnCreate();
}

// Only fills in what is shown; the date is the third entry of the item. If the manager refuses the
// item, the label keeps its template text and the directory field gets no mask or content.
bool CPPCodelistExtended::OnInitDialog() {
  CPropertyPageEx::OnInitDialog();
  AllowEmptyFields(true);
  CCLObjectManager* manager = managerOf(*this);
  if (!manager) return false;
  CCLObjectManager::StringArray item;
  try {
    item = currentItem(*manager);
  } catch (const CCLObjectException&) {
    return false;
  }
  m_pStaticDate = GetDlgItem(IDC_DATE);
  if (auto* label = qobject_cast<QLabel*>(m_pStaticDate)) label->setText(kdr::widgetText(entry(item, 2)));
  m_pEditDirectory = AddPicEdit(IDC_DIRECTORY, QString(kDirectoryLength, QLatin1Char('X')), 0);
  if (m_pEditDirectory) {
    m_pEditDirectory->setText(kdr::widgetText(manager->GetCurrentCodelistDBName()));
    // The directory is for display only; the field still allows its text to be selected and
    // copied.
    m_pEditDirectory->setReadOnly(true);
  }
  return false;
}

// --- the sheet -------------------------------------------------------------------------

CPSCodelist::CPSCodelist() { ConstructCPSCodelist(); }

// The manager is set in the initializer list, before the pages are created. They look it up
// through the sheet in their own OnInitDialog.
CPSCodelist::CPSCodelist(CCLObjectManager& manager, QWidget*) : m_pCLObjectManager(&manager) { ConstructCPSCodelist(); }

// The sheet owns both pages that AddAllPage creates and deletes them here.
CPSCodelist::~CPSCodelist() {
  delete m_pPPGeneral;
  delete m_pPPExtended;
}

void CPSCodelist::ConstructCPSCodelist() {
  SetTitle(QStringLiteral("Codelist Properties"));
  RemoveApplyButton(true);
  AddAllPage();
}

void CPSCodelist::AddAllPage() {
  kdr::LibraryResources scope;
  m_pPPGeneral = new CPPCodelistGeneral;
  m_pPPExtended = new CPPCodelistExtended;
  AddPage(m_pPPGeneral);
  AddPage(m_pPPExtended);
}

// The scope object lives until the dialog has closed, so it covers everything that happens while
// the sheet is open.
int CPSCodelist::DoModal() {
  kdr::LibraryResources scope;
  return CPropertySheetEx::DoModal();
}

bool CPSCodelist::OnInitDialog() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  bool result;
  {
    kdr::LibraryResources scope;
    result = CPropertySheetEx::OnInitDialog();
  }
  // Comes after the base class initialization, because the sizes it collects are recorded in the
  // OnCreate of each page.
  FitPage();
  if (m_pCLObjectManager) {
    // An empty current name marks a new code block and selects the other caption. If the library
    // has no such text, the title set in ConstructCPSCodelist remains.
    const QString caption =
        kdr::libraryText(m_pCLObjectManager->GetCurrentCodelist().empty() ? IDS_NEW_CODE_BLOCK : IDS_CODE_BLOCK_ATTRIBUTE);
    if (!caption.isEmpty()) setWindowTitle(caption);
  }
  return result;
}

void CPSCodelist::FitPage() {
  std::vector<QSize> sizes;
  if (m_pPPGeneral) sizes.push_back(m_pPPGeneral->CreatedSize());
  if (m_pPPExtended) sizes.push_back(m_pPPExtended->CreatedSize());
  kdr::fitSheetToPages(*this, sizes);
}
