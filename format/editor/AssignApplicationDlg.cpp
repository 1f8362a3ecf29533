/*
 * Edits, for each string of one output block, the list of applications it serves. OnInitDialog
 * needs the controls made by BuildTemplate; it fills the combo box and m_applications in step, so
 * one index addresses both. Choosing a string rebuilds the two lists from m_applications, and each
 * move between them is written back there by Update, which also changes the tree's icon. The
 * format itself is touched in OnOK alone, so OnCancel has only icons to put back.
 */
#include "format/editor/AssignApplicationDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "format/editor/DraloCommands.h"
#include "format/editor/DraloDoc.h"
#include "format/editor/DraloTexts.h"
#include "format/editor/DraloViewTree.h"
#include "format/editor/U2ListBox.h"
#include "format/editor/UTreeCtrl.h"
#include "format/engine/DocFormat.h"
#include "format/engine/FTAppl.h"
#include "format/engine/FTFormat.h"
#include "format/engine/FormatTemplate.h"
#include "format/engine/Utility.h"
#include "maker/uxk002/ComboBoxEx.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"

namespace {

constexpr unsigned kOutputString = 510;

// The assigned applications are one string of three-character numbers without separators.
// Comparing at multiples of three keeps a match from straddling two numbers: "007012" holds "007"
// and "012", but not the "070" found at offset 1. An incomplete group at the end is ignored, and
// an empty string holds nothing.
bool HoldsNumber(const std::string& assigned, const std::string& number) {
  for (std::size_t at = 0; at + 3 <= assigned.size(); at += 3)
    if (assigned.compare(at, 3, number) == 0) return true;
  return false;
}

QListWidget* SortedList(QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setSortingEnabled(true);
  return list;
}

}  // namespace

// The block type is taken from the block id. A null view gives a null document, which later leaves
// the combo box empty and ends the dialog.
CAssignApplicationDlg::CAssignApplicationDlg(CDraloViewTree* view, int blockId, int base)
    : CDialogEx(IDD, view),
      m_nBlockType(CUtility::GetBlockIdType(blockId)),
      m_nBlockId(blockId),
      m_nBase(base),
      m_pView(view),
      m_pDocument(view ? static_cast<CDraloDoc*>(view->GetDocument()) : nullptr) {}

CAssignApplicationDlg::~CAssignApplicationDlg() = default;

void CAssignApplicationDlg::BuildTemplate() {
  auto* layout = new QGridLayout(TemplateArea());
  auto* selection = new QGroupBox(QString::fromUtf8("选择条件"), TemplateArea());
  auto* selectionLayout = new QGridLayout(selection);
  m_pCombo = new CComboBoxEx(selection);
  auto* definition = new QLabel(selection);
  definition->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  selectionLayout->addWidget(new QLabel(QString::fromUtf8("格式串:"), selection), 0, 0);
  selectionLayout->addWidget(m_pCombo, 0, 1);
  selectionLayout->addWidget(new QLabel(QString::fromUtf8("数据块--类型:"), selection), 1, 0);
  selectionLayout->addWidget(definition, 1, 1);
  layout->addWidget(selection, 0, 0, 1, 3);

  auto* availableGroup = new QGroupBox(QString::fromUtf8("可选应用软件"), TemplateArea());
  auto* assignedGroup = new QGroupBox(QString::fromUtf8("分配给此格式串"), TemplateArea());
  m_pAvailable = SortedList(availableGroup);
  m_pAssigned = SortedList(assignedGroup);
  (new QVBoxLayout(availableGroup))->addWidget(m_pAvailable);
  (new QVBoxLayout(assignedGroup))->addWidget(m_pAssigned);
  auto* buttons = new QVBoxLayout;
  // One row per button, in the order they stand from top to bottom between the lists.
  const struct {
    int id;
    const char* text;
    void (CAssignApplicationDlg::*handler)();
  } moves[] = {{IDC_ADD, ">", &CAssignApplicationDlg::OnAdd},
               {IDC_REMOVE, "<", &CAssignApplicationDlg::OnRemove},
               {IDC_REMOVE_ALL, "<<", &CAssignApplicationDlg::OnRemoveAll},
               {IDC_ADD_ALL, ">>", &CAssignApplicationDlg::OnAddAll}};
  for (const auto& move : moves) {
    auto* button = new QPushButton(QString::fromLatin1(move.text), TemplateArea());
    buttons->addWidget(button);
    SetControl(move.id, button);
    // The handler is copied into the lambda because the table is gone once this method returns,
    // long before a click.
    connect(button, &QPushButton::clicked, this, [this, handler = move.handler] { (this->*handler)(); });
  }
  layout->addWidget(availableGroup, 1, 0);
  layout->addLayout(buttons, 1, 1);
  layout->addWidget(assignedGroup, 1, 2);
  SetControl(IDC_STRINGS, m_pCombo);
  SetControl(IDC_DEFINITION, definition);
  SetControl(IDC_AVAILABLE, m_pAvailable);
  SetControl(IDC_ASSIGNED, m_pAssigned);
  OkButton()->setText(QString::fromUtf8("确认"));
  CancelButton()->setText(QString::fromUtf8("取消"));
  connect(m_pAvailable, &QListWidget::itemDoubleClicked, this, [this] { OnAdd(); });
  connect(m_pAssigned, &QListWidget::itemDoubleClicked, this, [this] { OnRemove(); });
  connect(m_pCombo, &QComboBox::activated, this, [this] { OnSelChangeStrings(); });
}

int CAssignApplicationDlg::ComboData(int index) const { return static_cast<int>(m_pCombo->GetItemData(index)); }

bool CAssignApplicationDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowTitle(QString::fromUtf8("配置应用软件"));
  // Must start empty, since the entries are appended in parallel with those of the combo box.
  m_applications.clear();
  m_pFormat = m_pDocument ? m_pDocument->GetFormat() : nullptr;
  format::CFormatTemplate* formatTemplate = m_pDocument ? m_pDocument->GetTemplate() : nullptr;
  format::CFTFormat* definition = formatTemplate ? formatTemplate->FindFormat(m_nBlockType, format::kOutputKind) : nullptr;
  if (definition && m_pFormat) {
    SetDlgItemText(IDC_DEFINITION, platform::text::fromGbk(definition->GetName()));
    // Strings are numbered from 1. Those without text get no entry, so with text in strings 1 and
    // 3 only, the combo indexes are 0 and 1 while the labels still show 1 and 3.
    for (int i = 1; i <= definition->GetStrCount(); ++i) {
      const int blockId = CUtility::MakeBlockId(m_nBase, definition->GetBlockType(), i);
      std::string text, codes, applications;
      if (!m_pFormat->DescribeFormatString(blockId, text, codes, applications, nullptr) || text.empty()) continue;
      // The block id travels as item data, which is how ComboData gets from an index back to the
      // string. This line and the next must stay paired, or applications would be stored under the
      // wrong string.
      m_pCombo->AddString(blockId, dralo::uiText(kOutputString) + QLatin1Char(' ') + QString::number(i));
      m_applications.push_back(applications);
    }
  }
  m_pLists = std::make_unique<CU2ListBox>(m_pAvailable, m_pAssigned);
  // With no string to assign to, the dialog ends as cancelled before anything is selected.
  if (m_pCombo->count() == 0) {
    EndDialog(platform::ui::IDCANCEL);
    return true;
  }
  // Preselects the string the dialog was opened for; if that id is not in the combo box, the first
  // entry is used.
  int index = 0;
  for (int i = 0; i < m_pCombo->count(); ++i)
    if (ComboData(i) == m_nBlockId) {
      index = i;
      break;
    }
  m_pCombo->setCurrentIndex(index);
  // Called by hand because QComboBox emits activated only for a choice made by the user, not for
  // setCurrentIndex.
  OnSelChangeStrings();
  return true;
}

// Sorts every application of the template into one of three cases: assigned to the chosen string
// goes to the second list, assigned to another string is left out, and the rest go to the first
// list. With "007" on string 1 and "012" on string 2, choosing string 1 shows 7 as assigned, hides
// 12 and offers the others.
void CAssignApplicationDlg::OnSelChangeStrings() {
  m_nCurrentEntry = m_pCombo->currentIndex();
  m_pLists->ResetContent();
  if (m_nCurrentEntry < 0 || m_nCurrentEntry >= static_cast<int>(m_applications.size())) return;
  const std::string assigned = m_applications[m_nCurrentEntry];
  format::CFormatTemplate* formatTemplate = m_pDocument->GetTemplate();
  std::vector<format::CFTAppl*> applications;
  for (format::CFTAppl* application = formatTemplate->GetFirstApplication(); application;
       application = formatTemplate->GetNextApplication())
    applications.push_back(application);
  for (format::CFTAppl* application : applications) {
    const std::string number = CUtility::IntToString(application->GetId(), 3);
    const QString name = platform::text::fromGbk(application->GetName());
    if (HoldsNumber(assigned, number)) {
      m_pLists->AddToSecond(application->GetId(), name);
      continue;
    }
    // Looks at the edited state in m_applications, not at the format, so an application freed from
    // another string in this session is offered here at once.
    bool elsewhere = false;
    for (std::size_t i = 0; i < m_applications.size(); ++i)
      if (static_cast<int>(i) != m_nCurrentEntry && HoldsNumber(m_applications[i], number)) elsewhere = true;
    if (elsewhere) continue;
    m_pLists->AddToFirst(application->GetId(), name);
  }
}

// Reached from the button and from a double click. As in the other three move handlers, Update
// must come after the move because it reads the result from the assigned list.
void CAssignApplicationDlg::OnAdd() {
  m_pLists->MoveToSecond();
  Update();
}

void CAssignApplicationDlg::OnRemove() {
  m_pLists->MoveToFirst(-1);
  Update();
}

void CAssignApplicationDlg::OnAddAll() {
  m_pLists->MoveAllToSecond();
  Update();
}

void CAssignApplicationDlg::OnRemoveAll() {
  m_pLists->MoveAllToFirst();
  Update();
}

// Rebuilds the current string's numbers from scratch out of the assigned list, in the order the
// sorted list shows them: items with ids 12 and 7 give "012007". HoldsNumber depends on each
// number taking exactly three characters. An empty list gives an empty string and the plain text
// icon.
void CAssignApplicationDlg::Update() {
  if (m_nCurrentEntry < 0 || m_nCurrentEntry >= static_cast<int>(m_applications.size())) return;
  std::string text;
  for (int i = 0; i < m_pAssigned->count(); ++i)
    text += CUtility::IntToString(static_cast<long>(m_pAssigned->item(i)->data(Qt::UserRole).toLongLong()), 3);
  m_applications[m_nCurrentEntry] = text;
  if (CUTreeCtrl* tree = m_pView->TreeCtrl())
    tree->SetItemImage(text.empty() ? dralo::kImageSlotText : dralo::kImageSlotApplications, ComboData(m_nCurrentEntry));
}

// Text and codes are read afresh from the format and handed back with the new applications, so
// only the assignment changes. A string the format cannot describe is skipped.
void CAssignApplicationDlg::OnOK() {
  for (int i = 0; i < m_pCombo->count() && i < static_cast<int>(m_applications.size()); ++i) {
    std::string text, codes, applications;
    if (!m_pFormat->DescribeFormatString(ComboData(i), text, codes, applications, nullptr)) continue;
    m_pFormat->AddFormatString(ComboData(i), text, codes, m_applications[i], nullptr);
  }
  EndDialog(platform::ui::IDOK);
}

// Takes the icons from the applications still stored in the format, which the moves never changed.
// It also runs without a view or format, where it just closes.
void CAssignApplicationDlg::OnCancel() {
  CUTreeCtrl* tree = m_pView ? m_pView->TreeCtrl() : nullptr;
  for (int i = 0; i < m_pCombo->count(); ++i) {
    std::string text, codes, applications;
    if (!m_pFormat || !m_pFormat->DescribeFormatString(ComboData(i), text, codes, applications, nullptr)) continue;
    if (tree)
      tree->SetItemImage(applications.empty() ? dralo::kImageSlotText : dralo::kImageSlotApplications, ComboData(i));
  }
  EndDialog(platform::ui::IDCANCEL);
}
