// The wizard's last two pages: what each column holds and the unit, then the template's
// name and its store in the project database.
#include "coordinate-editor/program/UserAsciiWizard.h"

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"
#include "Components/OfficeDatabase/Orvik/DatabaseTaskException.h"
#include "Components/OfficeDatabase/startup/OfficeProgramStartup.h"
#include "coordinate-editor/program/MirelTexts.h"
#include "coordinate-editor/program/UserAsciiWizardRules.h"
#include "coordinate-editor/templates/StoredTemplates.h"
#include "maker/stores/StoreInterfaces.h"
#include "maker/txq002/UserAsciiFile.h"
#include "maker/uxk002/PicEdit.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/qt/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

using UserAsciiFile::_COLUMN;

// The highest group 0 code that titleColumns resets when no menu item stands for it. Codes above
// 70, and entries with any of their upper 16 bits set, keep their code there and only get a number
// as title.
constexpr int kForeignCodes = 70;

struct FieldItem {
  int code;
  int itemId;
};
// Pairs each assignable field code with its menu item. itemOfCode and codeOfItem both search this
// table, so a further field needs one row here, and both return 0 for a value that has no row.
constexpr FieldItem kFieldItems[] = {{UserAsciiFile::kFieldPointNumber, mirel::ID_ASSIGN_POINT_NUMBER},
                                     {UserAsciiFile::kFieldX, mirel::ID_ASSIGN_X},
                                     {UserAsciiFile::kFieldY, mirel::ID_ASSIGN_Y},
                                     {UserAsciiFile::kFieldH, mirel::ID_ASSIGN_H},
                                     {UserAsciiFile::kFieldCode, mirel::ID_ASSIGN_CODE}};

int itemOfCode(int code) {
  for (const FieldItem& field : kFieldItems)
    if (field.code == code) return field.itemId;
  return 0;
}

int codeOfItem(int itemId) {
  for (const FieldItem& field : kFieldItems)
    if (field.itemId == itemId) return field.code;
  return 0;
}

// Strips blanks only, so a tab stays, and text made of blanks gives an empty string. In "  ab "
// the first letter is at 2 and the last at 3, so 3 - 2 + 1 = 2 characters remain. The callers pass
// GBK bytes, which works because a blank is never the second byte of a GBK character.
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// --- page 3 --------------------------------------------------------------------------------

CUserAsciiWizardPage3::CUserAsciiWizardPage3()
    : CUserAsciiWizardPage(mirel::IDD_WIZARD_PAGE3, "User Defined ASCII File Import Wizard - Step 3 of 4") {}

void CUserAsciiWizardPage3::BuildTemplate() {
  auto* layout = new QVBoxLayout(TemplateArea());
  auto* row = new QGridLayout();
  layout->addLayout(row);
  row->addWidget(new QLabel(QStringLiteral("Unit"), TemplateArea()), 0, 0);
  auto* units = new QComboBox(TemplateArea());
  units->addItem(QStringLiteral("m"));
  row->addWidget(units, 0, 1);
  SetControl(mirel::IDC_UNIT_LIST, units);
  // Connected after addItem, which already makes the first entry current, so filling the box does
  // not write to the template. Units count from 1: index 0 becomes unit 1, and -1, no selection,
  // becomes 0.
  connect(units, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (WizardSheet()) WizardSheet()->m_template.unit = index >= 0 && index < 3 ? index + 1 : 0;
  });
  AddPreviewPlaceholder(layout);
}

bool CUserAsciiWizardPage3::OnInitDialog() {
  const bool result = CUserAsciiWizardPage::OnInitDialog();
  UserAsciiFile::_USERDEFTEMPLATE& record = WizardSheet()->m_template;
  // These three values are set whatever the template held, while its unit is kept if it lies
  // within 1 to 3.
  record.dataKind = 3;
  record.decimalPoint = 1;
  record.pointRows = 1;
  if (record.unit < 1 || record.unit > 3) record.unit = 1;
  auto* units = qobject_cast<QComboBox*>(GetDlgItem(mirel::IDC_UNIT_LIST));
  // The stored unit can be higher than the number of entries: unit 3 with one entry gives min(3,
  // 1) - 1 = 0. That index is already current, so no change signal follows and the template keeps
  // its 3.
  units->setCurrentIndex(std::min(record.unit, units->count()) - 1);
  mirel::RegisterAssignMenus();
  m_menu.Load(mirel::IDR_ASSIGN_POINT_MENU, mirel::IDR_ASSIGN_DELETE_MENU, this);
  m_menu.SetMode(mirel::HoldsOtherData(record.columns) ? 0 : 1);
  // The menu reports only an item id. The column it applies to is the one OpenMenu left in
  // m_nSelectedColumn.
  m_menu.SetHandler([this](int id) {
    if (id == mirel::ID_ASSIGN_DELETE) ClearColumn(m_nSelectedColumn);
    else if (id == mirel::ID_ASSIGN_DELETE_ALL) ClearAllColumns();
    else AssignColumn(m_nSelectedColumn, id);
  });
  if (m_pView) {
    m_pView->EnableToolTips(true);
    m_pView->onAssignMenu = [this](int column, const QPoint& position) { OpenMenu(column, position); };
    m_pView->onAssignClear = [this](int column) { ClearColumn(column); };
  }
  return result;
}

// Pages 3 and 4 share one preview widget. Page 4 moves it into its own area when it becomes
// active, and this method brings it home, both when page 3 is shown again and when page 4 is
// destroyed. A view that is already here is left alone.
void CUserAsciiWizardPage3::TakeViewBack() {
  if (!m_pView || m_pView->parentWidget() == TemplateArea()) return;
  m_pView->setParent(TemplateArea());
  TemplateArea()->layout()->addWidget(m_pView);
  // Qt hides a widget when its parent changes, so it has to be shown again.
  m_pView->show();
}

bool CUserAsciiWizardPage3::OnSetActive() {
  const bool result = CUserAsciiWizardPage::OnSetActive();
  CUserAsciiWizardSheet* sheet = WizardSheet();
  UserAsciiFile::_USERDEFTEMPLATE& record = sheet->m_template;
  TakeViewBack();
  if (m_pView) {
    m_pView->SetAssignmentMode(true);
    if (record.format == UserAsciiFile::kFormatFixed) {
      m_pView->SetLines(sheet->m_previewLines);
      for (const int position : mirel::FixedBreaks(record.columns)) m_pView->InsertBreak(position);
      // The breaks just inserted come from the record itself, so the operations they leave in the
      // view are discarded instead of being kept as edits.
      m_pView->TakeBreakOperations();
    } else {
      m_pView->SplitLines(std::string(record.separators, ::strnlen(record.separators, sizeof record.separators)),
                          sheet->m_previewLines, record.format == UserAsciiFile::kFormatMerged);
    }
    // The list follows the preview's columns, so that every column has its entry.
    if (static_cast<int>(record.columns.size()) < m_pView->columnCount())
      for (int i = static_cast<int>(record.columns.size()); i < m_pView->columnCount(); ++i)
        record.columns.push_back({UserAsciiFile::kFieldNone, i, 0});
    // Has to follow the filling of the list, because titleColumns uses the view's column numbers
    // as indexes into record.columns. With 2 entries and 4 columns in the view, entries for
    // columns 2 and 3 are added first.
    titleColumns();
  }
  updateButtons();
  return result;
}

// Rebuilds the menu state and the titles from the stored codes. Reset comes first, so that an item
// greyed on an earlier visit is not left over once its field is free. Items in use are greyed
// again, and AssignColumn relies on that to refuse a field that already has a column.
void CUserAsciiWizardPage3::titleColumns() {
  UserAsciiFile::_USERDEFTEMPLATE& record = WizardSheet()->m_template;
  m_menu.Reset();
  for (int column = 0; column < m_pView->columnCount(); ++column) {
    _COLUMN& entry = record.columns[static_cast<std::size_t>(column)];
    // The upper 16 bits hold a group, and only group 0 codes are looked up. A code of 0x10005 is
    // in group 1, so it counts as having no item and the column shows its number.
    const int itemId = (entry.code >> 16) == 0 ? itemOfCode(entry.code) : 0;
    if (itemId != 0) {
      m_menu.SetGreyed(itemId, true);
      m_pView->SetColumnTitle(column, platform::text::toGbk(m_menu.ItemText(itemId)));
      continue;
    }
    if ((entry.code >> 16) == 0 && entry.code <= kForeignCodes) entry.code = UserAsciiFile::kFieldNone;
    m_pView->SetColumnTitle(column, std::to_string(column));
  }
}

// To be called after a column's code changes, since NextAllowed judges the codes as they stand at
// that moment.
void CUserAsciiWizardPage3::updateButtons() {
  const bool next = mirel::NextAllowed(WizardSheet()->m_template.columns);
  WizardSheet()->SetWizardButtons(CPropertySheetEx::PSWIZB_BACK | (next ? CPropertySheetEx::PSWIZB_NEXT : 0u));
}

// Gives the column the field of a menu item. A column outside the list, an item without a field
// code and a greyed item, whose field is already in use, are ignored.
void CUserAsciiWizardPage3::AssignColumn(int column, int itemId) {
  std::vector<_COLUMN>& columns = WizardSheet()->m_template.columns;
  const int code = codeOfItem(itemId);
  if (column < 0 || column >= static_cast<int>(columns.size()) || code == 0 || m_menu.IsGreyed(itemId)) return;
  _COLUMN& entry = columns[static_cast<std::size_t>(column)];
  if (entry.code > kForeignCodes) entry.code = UserAsciiFile::kFieldNone;
  // Read before the new title is set further down, because Mark is given the title the column had
  // until now.
  const QString oldTitle = m_pView ? platform::text::fromGbk(m_pView->GetColumnTitle(column)) : QString();
  m_menu.Mark(itemId, oldTitle, code, true);
  entry.code = code;
  if (m_pView) m_pView->SetColumnTitle(column, platform::text::toGbk(m_menu.ItemText(itemId)));
  updateButtons();
}

// Undoes an assignment: the menu finds the item to release by the column's title, so Unmark has to
// run before the title is replaced by the column number.
void CUserAsciiWizardPage3::ClearColumn(int column) {
  std::vector<_COLUMN>& columns = WizardSheet()->m_template.columns;
  if (column < 0 || column >= static_cast<int>(columns.size())) return;
  _COLUMN& entry = columns[static_cast<std::size_t>(column)];
  if ((entry.code >> 16) != 0) return;  // entries of other tools stay as they are
  if (m_pView) m_menu.Unmark(platform::text::fromGbk(m_pView->GetColumnTitle(column)));
  entry.code = UserAsciiFile::kFieldNone;
  if (m_pView) m_pView->SetColumnTitle(column, std::to_string(column));
  updateButtons();
}

void CUserAsciiWizardPage3::ClearAllColumns() {
  // The count can be taken once, as ClearColumn changes codes but never the length of the list.
  const int count = static_cast<int>(WizardSheet()->m_template.columns.size());
  for (int column = 0; column < count; ++column) ClearColumn(column);
}

void CUserAsciiWizardPage3::OpenMenu(int column, const QPoint& globalPosition) {
  const std::vector<_COLUMN>& columns = WizardSheet()->m_template.columns;
  if (column < 0 || column >= static_cast<int>(columns.size())) return;
  // Set before Track, because the menu's handler works on this column.
  m_nSelectedColumn = column;
  if (m_pView) m_pView->selectColumn(column);
  const auto isAssigned = [](const _COLUMN& entry) { return entry.code != UserAsciiFile::kFieldNone; };
  m_menu.SetGreyed(mirel::ID_ASSIGN_DELETE, !isAssigned(columns[static_cast<std::size_t>(column)]));
  m_menu.SetGreyed(mirel::ID_ASSIGN_DELETE_ALL, std::none_of(columns.begin(), columns.end(), isAssigned));
  m_menu.Track(globalPosition);
}

// --- page 4 --------------------------------------------------------------------------------

CUserAsciiWizardPage4::CUserAsciiWizardPage4()
    : CUserAsciiWizardPage(mirel::IDD_WIZARD_PAGE4, "User Defined ASCII File Import Wizard - Step 4 of 4") {}

// Covers a page that goes away without OnDestroy. After OnDestroy the pointer is already null and
// nothing is released twice.
CUserAsciiWizardPage4::~CUserAsciiWizardPage4() { releaseDatabase(); }

void CUserAsciiWizardPage4::BuildTemplate() {
  auto* layout = new QVBoxLayout(TemplateArea());
  layout->addWidget(new QLabel(QStringLiteral("Template name"), TemplateArea()));
  auto* name = new QLineEdit(TemplateArea());
  layout->addWidget(name);
  SetControl(mirel::IDC_TEMPLATE_NAME, name);
}

bool CUserAsciiWizardPage4::OnInitDialog() {
  const bool result = CUserAsciiWizardPage::OnInitDialog();
  const UserAsciiFile::_USERDEFTEMPLATE& record = WizardSheet()->m_template;
  CPicEdit* name = AddPicEdit(mirel::IDC_TEMPLATE_NAME, std::string(UserAsciiFile::kMaxNameLength, 'X').c_str());
  // The length is bounded by the field's size, so a name that fills the field without a closing
  // zero is read correctly.
  name->setText(platform::text::fromGbk(std::string(record.name, ::strnlen(record.name, sizeof record.name))));
  connect(name, &QLineEdit::textEdited, this, [this] { OnChangeName(); });
  office_startup::AttachToOfficeDatabase(orvik::CApplicationInfo::ThisProcess(office_startup::kSuiteRegistryKey));
  m_pDatabase = static_cast<IProjDb*>(orvik::IDatabaseTask::QueryInterface(1));
  // Without a database the page still opens, with no stored names to compare. An empty name can
  // then finish the wizard, while storeTemplate returns false for any other.
  if (m_pDatabase == nullptr) return result;
  try {
    m_storedNames = mirel::StoredTemplateNames(*m_pDatabase);
  } catch (orvik::CDatabaseTaskException& exception) {
    orvik::IDatabaseTask::DefaultExceptionHandler(exception, 0);
    name->setEnabled(false);
  }
  return result;
}

bool CUserAsciiWizardPage4::OnSetActive() {
  const bool result = CUserAsciiWizardPage::OnSetActive();
  CUserAsciiWizardSheet* sheet = WizardSheet();
  // Borrows page 3's preview, with assignment switched off, so the columns can be looked at here
  // but not changed. TakeViewBack returns it.
  if (CListWizardView* view = sheet->m_page3.View()) {
    view->setParent(TemplateArea());
    TemplateArea()->layout()->addWidget(view);
    view->SetAssignmentMode(false);
    view->show();
    view->setFocus();
  }
  const std::string name = trimmed(platform::text::toGbk(PicEdit(mirel::IDC_TEMPLATE_NAME)->text()));
  const std::string own(sheet->m_template.name, ::strnlen(sheet->m_template.name, sizeof sheet->m_template.name));
  const bool taken = std::find(m_storedNames.begin(), m_storedNames.end(), name) != m_storedNames.end();
  // Finish is offered for an empty name, a free name or the template's own name. With "A" and "B"
  // stored and a template named "A", "A" passes and "B" disables Finish until the user edits the
  // field.
  const bool finish = name.empty() || !taken || name == own;
  sheet->SetWizardButtons(CPropertySheetEx::PSWIZB_BACK |
                          (finish ? CPropertySheetEx::PSWIZB_FINISH : CPropertySheetEx::PSWIZB_DISABLEDFINISH));
  return result;
}

// Enables Finish without looking at the names. Whether a typed name is taken is checked in
// storeTemplate, which then asks about replacing it.
void CUserAsciiWizardPage4::OnChangeName() {
  WizardSheet()->SetWizardButtons(CPropertySheetEx::PSWIZB_BACK | CPropertySheetEx::PSWIZB_FINISH);
}

bool CUserAsciiWizardPage4::OnWizardFinish() {
  UserAsciiFile::_USERDEFTEMPLATE& record = WizardSheet()->m_template;
  const std::string name = trimmed(platform::text::toGbk(PicEdit(mirel::IDC_TEMPLATE_NAME)->text()));
  // The name goes into the record before the store, since storeTemplate packs the whole record.
  // Clearing the field first leaves no rest of a longer earlier name.
  std::memset(record.name, 0, sizeof record.name);
  std::memcpy(record.name, name.data(), std::min(name.size(), UserAsciiFile::kMaxNameLength));
  // A template without a name is used for this import but not stored.
  if (name.empty()) return true;
  return storeTemplate(name);
}

// Returns true only once the template is in the database. No database, a record that cannot be
// packed, an answer other than Yes and a database exception all give false, which OnWizardFinish
// passes on.
bool CUserAsciiWizardPage4::storeTemplate(const std::string& name) {
  if (m_pDatabase == nullptr) return false;
  std::string block;
  // Packed before the question, so the user is not asked to replace a template that could not be
  // written anyway.
  if (UserAsciiFile::IUserAsciiFile::StoreUserDefTemplate(WizardSheet()->m_template, block) == 0) return false;
  try {
    if (mirel::IsTemplateStored(*m_pDatabase, name)) {
      // Yes replaces the stored template: Enter keeps it.
      TERRAK_QUESTION(kReplaceTemplate, "Mirel", "IDS_TEMPLATE_EXISTS", YesNo, No, System);
      platform::prompt::Message question;
      question.text = mirel::programText(mirel::IDS_TEMPLATE_EXISTS);
      question.icon = platform::prompt::Icon::Question;
      question.question = &kReplaceTemplate;
      question.stringId = mirel::IDS_TEMPLATE_EXISTS;
      if (platform::prompt::show(question) != platform::prompt::Answer::Yes) return false;
    }
    mirel::StoreTemplate(*m_pDatabase, name, block);
    return true;
  } catch (orvik::CDatabaseTaskException& exception) {
    orvik::IDatabaseTask::DefaultExceptionHandler(exception, 0);
    return false;
  }
}

// Sets the pointer to null after the release, which lets both OnDestroy and the destructor call
// it.
void CUserAsciiWizardPage4::releaseDatabase() {
  if (m_pDatabase != nullptr) m_pDatabase->ReleaseInterface();
  m_pDatabase = nullptr;
}

void CUserAsciiWizardPage4::OnDestroy() {
  // Page 3's view goes back before this page's window, and what it holds, is gone.
  WizardSheet()->m_page3.TakeViewBack();
  releaseDatabase();
  m_storedNames.clear();
  CUserAsciiWizardPage::OnDestroy();
}
