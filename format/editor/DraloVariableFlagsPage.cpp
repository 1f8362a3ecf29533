#include "format/editor/DraloVariableFlagsPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "format/editor/DraloApp.h"
#include "format/editor/DraloFlagsReportView.h"
#include "format/engine/DraloEditVar.h"
#include "format/engine/DraloProfile.h"
#include "format/engine/FTPoolVariable.h"
#include "platform/text/qt/QtText.h"

namespace {

// The floating-point value types, which every flag applies to.
bool IsFloatingPointType(int type) { return type >= 8 && type <= 10; }

}  // namespace

CDraloVariableFlagsPage::CDraloVariableFlagsPage() : CPropertyPageEx(IDD) { SetCaption(QString::fromUtf8("标志")); }

CDraloVariableFlagsPage::~CDraloVariableFlagsPage() = default;

void CDraloVariableFlagsPage::SetVariable(format::CDraloEditVar* variable) {
  if (variable) m_pVariable = variable;
}

void CDraloVariableFlagsPage::BuildTemplate() {
  auto* layout = new QVBoxLayout(TemplateArea());
  auto* placeHolder = new QLabel(QString::fromUtf8("运行时替换"), TemplateArea());
  placeHolder->setMinimumSize(300, 160);
  layout->addWidget(placeHolder, 1);
  SetControl(IDC_PLACE_HOLDER, placeHolder);
  auto* group = new QGroupBox(QString::fromUtf8("有效"), TemplateArea());
  auto* groupLayout = new QVBoxLayout(group);
  auto* applyToAll = new QCheckBox(QString::fromUtf8("作用于每一格式"), group);
  groupLayout->addWidget(applyToAll);
  layout->addWidget(group);
  SetControl(IDC_APPLY_GROUP, group);
  SetControl(IDC_APPLY_TO_ALL, applyToAll);
  connect(applyToAll, &QCheckBox::clicked, this, [this] { OnApplyToAll(); });
}

bool CDraloVariableFlagsPage::OnInitDialog() {
  CPropertyPageEx::OnInitDialog();
  m_bApplyToAll = 0;
  m_pReport = new CDraloFlagsReportView(TemplateArea());
  format::CDraloProfile* profile = CDraloApp::Get().m_pProfile;
  m_pFlags = m_pVariable ? m_pVariable->GetFlags() : (profile ? profile->GetFlags() : nullptr);
  if (m_pVariable && !m_pVariable->m_pPoolVariable) return false;
  for (int i = 0; m_pFlags && i < m_pFlags->GetCount(); ++i) {
    const format::CDraloFlagEntry& entry = m_pFlags->GetAt(i);
    if (!m_pVariable)
      m_pReport->AddFlag(entry.name.c_str(), entry.value != 0 ? 1 : 0);
    else if (entry.validity != 0 || IsFloatingPointType(m_pVariable->m_pPoolVariable->GetType()))
      m_pReport->AddFlag(entry.name.c_str(), entry.value);
  }
  m_pReport->ExchangeDlgItem(this, IDC_PLACE_HOLDER, 1, 5);
  m_pReport->OnInitialUpdate();
  // A changed tick marks the page changed, as every command of its controls did.
  connect(&m_pReport->GetListCtrl(), &QTreeWidget::itemChanged, this, [this] { SetModified(true); });
  if (!m_bShowApply) {
    GetDlgItem(IDC_APPLY_TO_ALL)->hide();
    GetDlgItem(IDC_APPLY_GROUP)->hide();
  }
  return true;
}

void CDraloVariableFlagsPage::OnOK() {
  if (m_pReport && m_pFlags) {
    for (int row = 0; row < m_pReport->GetCount(); ++row) {
      const CFlagReportItem* item = m_pReport->Flag(row);
      format::CDraloFlagEntry* entry = item ? m_pFlags->FindFlag(platform::text::toGbk(item->m_csName)) : nullptr;
      if (!entry) return;
      entry->value = m_pReport->IsChecked(row) ? 1 : 0;
    }
    if (m_bShowApply && m_bApplyToAll) m_pFlags->Save();
  }
  CPropertyPageEx::OnOK();
}
