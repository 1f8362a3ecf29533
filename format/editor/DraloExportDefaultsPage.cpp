#include "format/editor/DraloExportDefaultsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>

#include "format/editor/DraloApp.h"
#include "format/editor/PageControls.h"
#include "format/engine/DraloPrintFDefaults.h"
#include "format/engine/DraloProfDefault.h"
#include "format/engine/DraloProfile.h"

namespace ui = platform::ui;
namespace pages = dralo::pages;

namespace {

constexpr int kLeftAligned = 1;

}  // namespace

CDraloExportDefaultsPage::CDraloExportDefaultsPage() : CPropertyPageEx(IDD) {
  SetCaption(QString::fromUtf8("输出"));
  Bind();
}

CDraloExportDefaultsPage::~CDraloExportDefaultsPage() = default;

void CDraloExportDefaultsPage::Bind() {
  format::CDraloProfile* profile = ui::Application::Instance() ? CDraloApp::Get().m_pProfile : nullptr;
  m_pDefaults = profile ? profile->GetDefaultSettings() : nullptr;
  if (!m_pDefaults) return;
  m_pFloatDefaults = &m_pDefaults->m_printFFloat;
  m_pIntegerDefaults = &m_pDefaults->m_printFInteger;
  m_pStringDefaults = &m_pDefaults->m_printFStrings;
  m_pCharDefaults = &m_pDefaults->m_printFChar;
  m_nWidth = m_pFloatDefaults->m_nLength;
  m_nPrecision = m_pFloatDefaults->m_nPrecision;
}

QComboBox* CDraloExportDefaultsPage::Box(int id) const { return qobject_cast<QComboBox*>(GetDlgItem(id)); }

void CDraloExportDefaultsPage::BuildTemplate() {
  QWidget* area = TemplateArea();
  QGridLayout* grid = pages::AddGroup(area, "格式选项");
  pages::AddFormatOptionRows(grid,
                             {IDC_ALIGN, IDC_REPRESENTATION, IDC_SIGN, IDC_ALTERNATE, IDC_WIDTH, IDC_PRECISION, IDC_FILL},
                             [this](int id, QWidget* control) { SetControl(id, control); });
  connect(Box(IDC_ALIGN), qOverload<int>(&QComboBox::activated), this, [this] { OnAlignmentChanged(); });
  QGridLayout* apply = pages::AddGroup(area, "有效");
  auto* applyToAll = new QCheckBox(QString::fromUtf8("作用于每一格式"), apply->parentWidget());
  apply->addWidget(applyToAll, 0, 0);
  SetControl(IDC_APPLY_TO_ALL, applyToAll);
  connect(applyToAll, &QCheckBox::clicked, this, [this] { OnApplyToAll(); });
}

bool CDraloExportDefaultsPage::OnInitDialog() {
  Bind();
  CPropertyPageEx::OnInitDialog();
  if (m_pFloatDefaults) {
    pages::SelectIndex(Box(IDC_ALIGN), m_pFloatDefaults->m_nAlign);
    pages::SelectIndex(Box(IDC_REPRESENTATION), m_pFloatDefaults->m_nRepresentation);
    pages::SelectIndex(Box(IDC_SIGN), m_pFloatDefaults->m_nSign);
    pages::SelectIndex(Box(IDC_FILL), m_pFloatDefaults->m_nFillCharacter);
    pages::SelectIndex(Box(IDC_ALTERNATE), m_pFloatDefaults->m_nAlternateFormat);
  }
  OnAlignmentChanged();
  return true;
}

void CDraloExportDefaultsPage::DoDataExchange(ui::DataExchange& dx) {
  if (!dx.m_bSaveAndValidate) {
    SetDlgItemText(IDC_WIDTH, m_nWidth == -1 ? QString() : QString::number(m_nWidth));
    ui::DDX_Text(dx, IDC_PRECISION, m_nPrecision);
    return;
  }
  dx.PrepareCtrl(IDC_WIDTH);
  if (GetDlgItemText(IDC_WIDTH).isEmpty())
    m_nWidth = -1;
  else
    ui::DDX_Text(dx, IDC_WIDTH, m_nWidth);
  ui::DDX_Text(dx, IDC_PRECISION, m_nPrecision);
  if (!m_pFloatDefaults) return;
  m_pFloatDefaults->m_nAlign = Box(IDC_ALIGN)->currentIndex();
  m_pFloatDefaults->m_nRepresentation = Box(IDC_REPRESENTATION)->currentIndex();
  m_pFloatDefaults->m_nSign = Box(IDC_SIGN)->currentIndex();
  m_pFloatDefaults->m_nFillCharacter = Box(IDC_FILL)->currentIndex();
  m_pFloatDefaults->m_nAlternateFormat = Box(IDC_ALTERNATE)->currentIndex();
  m_pFloatDefaults->m_nLength = m_nWidth;
  m_pFloatDefaults->m_nPrecision = m_nPrecision;
}

void CDraloExportDefaultsPage::OnAlignmentChanged() {
  UpdateData(true);
  if (QWidget* fill = GetDlgItem(IDC_FILL))
    fill->setEnabled(!m_pFloatDefaults || m_pFloatDefaults->m_nAlign != kLeftAligned);
}

void CDraloExportDefaultsPage::OnOK() {
  if (m_pFloatDefaults) {
    const format::CDraloPrintFDefFloat& from = *m_pFloatDefaults;
    m_pIntegerDefaults->m_nAlign = from.m_nAlign;
    m_pIntegerDefaults->m_nLength = from.m_nLength;
    m_pIntegerDefaults->m_nFillCharacter = from.m_nFillCharacter;
    m_pIntegerDefaults->m_nSign = from.m_nSign;
    m_pStringDefaults->m_nAlign = from.m_nAlign;
    m_pStringDefaults->m_nLength = from.m_nLength;
    m_pStringDefaults->m_nPrecision = from.m_nPrecision;
    m_pStringDefaults->m_nFillCharacter = from.m_nFillCharacter;
    m_pCharDefaults->m_nAlign = from.m_nAlign;
    m_pCharDefaults->m_nLength = from.m_nLength;
    if (m_bApplyToAll) {
      m_pFloatDefaults->Save();
      m_pIntegerDefaults->Save();
      m_pStringDefaults->Save();
      m_pCharDefaults->Save();
    }
  }
  CPropertyPageEx::OnOK();
}
