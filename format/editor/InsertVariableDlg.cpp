/*
 * Offers the variables of one block definition and passes the chosen one's code to the editor of
 * the tree it belongs to. ShowBlock is the entry: it refills the combo box when the kind changes,
 * selects the block and has FillList rebuild the variable list. FillList finds the definition
 * again by kind and name, and each row keeps its variable code as item data. OnInsert reads that
 * code back and hands it to the editor.
 */
#include "format/editor/InsertVariableDlg.h"

#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "format/editor/DraloDoc.h"
#include "format/editor/DraloTexts.h"
#include "format/editor/DraloViewEdit.h"
#include "format/editor/DraloViewTree.h"
#include "format/engine/FTFormat.h"
#include "format/engine/FTPoolVariable.h"
#include "format/engine/FTVariable.h"
#include "format/engine/FormatTemplate.h"
#include "maker/uxk002/ComboBoxEx.h"
#include "platform/text/qt/QtText.h"

namespace {
constexpr unsigned kInputCaption = 513;
constexpr unsigned kOutputCaption = 514;
}  // namespace

CInsertVariableDlg::CInsertVariableDlg(CDraloViewTree* tree, format::CFormatTemplate* formatTemplate)
    : CDialogEx(IDD, tree), m_pTemplate(formatTemplate), m_pTree(tree) {}

void CInsertVariableDlg::BuildTemplate() {
  auto* layout = new QFormLayout(TemplateArea());
  m_pCombo = new CComboBoxEx(TemplateArea());
  m_pList = new QListWidget(TemplateArea());
  auto* insert = new QPushButton(QString::fromUtf8("插入"), TemplateArea());
  // As the default button it also answers Enter; a double click on a row takes the same path
  // through OnInsert.
  insert->setDefault(true);
  layout->addRow(QString::fromUtf8("数据块--类型"), m_pCombo);
  layout->addRow(QString::fromUtf8("可选变量"), m_pList);
  layout->addRow(insert);
  SetControl(IDC_BLOCK_TYPE, m_pCombo);
  SetControl(IDC_VARIABLES, m_pList);
  SetControl(IDC_INSERT, insert);
  OkButton()->hide();
  CancelButton()->hide();
  connect(insert, &QPushButton::clicked, this, [this] { OnInsert(); });
  connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { OnInsert(); });
  // The activated signal reports a choice made by the user, not setCurrentIndex, which is why
  // ShowBlock calls FillList itself.
  connect(m_pCombo, &QComboBox::activated, this, [this] { FillList(); });
}

bool CInsertVariableDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  // The window cannot be closed by the user: its owner destroys it.
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // The editor is looked up once, here. Without a tree the target stays null and OnInsert does
  // nothing.
  m_pTarget = m_pTree ? m_pTree->Editor() : nullptr;
  return true;
}

void CInsertVariableDlg::FillCombo() {
  m_pCombo->clear();
  if (!m_pTemplate) return;
  const int wanted = m_nKind == 1 ? format::kInputKind : format::kOutputKind;
  // GetFirstFormat and GetNextFormat take no position, so the template itself keeps the place of
  // the walk. Collecting the definitions first finishes that walk before any of them is queried.
  std::vector<format::CFTFormat*> definitions;
  for (format::CFTFormat* definition = m_pTemplate->GetFirstFormat(); definition;
       definition = m_pTemplate->GetNextFormat())
    definitions.push_back(definition);
  for (format::CFTFormat* definition : definitions) {
    // Definitions without variables are left out, so the combo box can end up empty even if the
    // template has blocks of the wanted kind.
    if (definition->GetFormatKind() != wanted || !definition->GetFirstVariable()) continue;
    m_pCombo->AddString(definition->GetBlockType(), platform::text::fromGbk(definition->GetName()));
  }
}

// The dialog must have been created before this runs, because m_pCombo is null until
// BuildTemplate. m_nKind starts at 0, so the first call with kind 1 or 2 always fills the combo
// box; later calls of the same kind just change the selection.
void CInsertVariableDlg::ShowBlock(int kind, int type) {
  if (m_nKind != kind) {
    m_nKind = kind;
    FillCombo();
    if (m_pCombo->count() == 0) {
      EndDialog(platform::ui::IDCANCEL);
      return;
    }
    setWindowTitle(dralo::uiText(kind == 1 ? kInputCaption : kOutputCaption));
  }
  // Position 0 is the fallback when no entry carries the wanted type.
  int index = 0;
  for (int i = 0; i < m_pCombo->count(); ++i)
    if (m_pCombo->GetItemData(i) == type) index = i;
  m_pCombo->setCurrentIndex(index);
  FillList();
}

void CInsertVariableDlg::FillList() {
  m_pList->clear();
  if (!m_pTemplate) return;
  const int wanted = m_nKind == 1 ? format::kInputKind : format::kOutputKind;
  const std::string name = platform::text::toGbk(m_pCombo->currentText());
  format::CFTFormat* chosen = nullptr;
  for (format::CFTFormat* definition = m_pTemplate->GetFirstFormat(); definition && !chosen;
       definition = m_pTemplate->GetNextFormat())
    if (definition->GetFormatKind() == wanted && definition->GetName() == name) chosen = definition;
  if (!chosen) return;
  for (format::CFTVariable* variable = chosen->GetFirstVariable(); variable; variable = chosen->GetNextVariable()) {
    // A variable whose code is not in the pool still gets a row, with an empty name but its code
    // attached.
    const format::CFTPoolVariable* pooled = m_pTemplate->FindPoolVariable(variable->GetCode());
    auto* item = new QListWidgetItem(pooled ? platform::text::fromGbk(pooled->GetName()) : QString());
    item->setData(Qt::UserRole, variable->GetCode());
    m_pList->addItem(item);
  }
}

void CInsertVariableDlg::OnInsert() {
  QListWidgetItem* item = m_pList ? m_pList->currentItem() : nullptr;
  // In a Qt list the current item need not be selected, so both are required; a row that merely
  // has the focus is not inserted.
  if (!item || !m_pList->selectedItems().contains(item) || !m_pTarget || !m_pTarget->isEnabled()) return;
  m_pTarget->InsertVariable(item->data(Qt::UserRole).toInt());
}
