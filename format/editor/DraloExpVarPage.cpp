/*
 * Moves one variable's conversion settings between its edit model and the page's controls.
 * OnInitDialog takes the width limit from the document's template, attaches the model, selects the
 * boxes, fills the unit list and disables what the data type rules out. DoDataExchange later reads
 * the controls back into the model, also when the user picks an alignment. m_bNoUnit and
 * m_bUnitSelectable decide whether a unit code is written and whether it comes from the list or is
 * the instrument's own.
 */
#include "format/editor/DraloExpVarPage.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "format/editor/DraloApp.h"
#include "format/editor/DraloComboBox.h"
#include "format/editor/DraloDoc.h"
#include "format/editor/DraloPropertySheet.h"
#include "format/editor/PageControls.h"
#include "format/engine/DocFormat.h"
#include "format/engine/DraloEditVar.h"
#include "format/engine/DraloProfUnits.h"
#include "format/engine/DraloProfile.h"
#include "format/engine/FTPoolVariable.h"
#include "format/engine/FormatTemplate.h"
#include "platform/text/qt/QtText.h"

namespace ui = platform::ui;
namespace pages = dralo::pages;

namespace {

constexpr int kLeftAligned = 1;
// A double, always converted with "lf".
constexpr int kDoubleType = 9;
// Values of m_nDataType. DisableByDataType has no case for a float, as that type rules nothing out
// there.
enum DataType { kInteger = 1, kFloat = 2, kString = 3, kCharacter = 4 };

// typeName finds the unit type in the profile; placeholder asks the format's file header for the
// current unit value.
struct UnitKind {
  const char* typeName;
  const char* placeholder;
};
// By unit kind 1 to 4.
const UnitKind kUnitKinds[] = {
    {"Angular", "#W"}, {"Linear", "#L"}, {"Temperature", "#T"}, {"Pressure", "#P"}};

}  // namespace

CDraloExpVarPage::CDraloExpVarPage() : CPropertyPageEx(IDD) { SetCaption(QString::fromUtf8("设置")); }

CDraloExpVarPage::~CDraloExpVarPage() = default;

QComboBox* CDraloExpVarPage::Box(int id) const { return qobject_cast<QComboBox*>(GetDlgItem(id)); }

// A null variable keeps the earlier model and reads it again, which OnInitDialog uses once the
// template's limit is known. With a limit of 20, a length of 30 becomes 20, while -1 for none
// stays.
void CDraloExpVarPage::Attach(format::CDraloEditVar* variable) {
  if (variable) m_pEditVar = variable;
  if (m_pEditVar) {
    m_nWidth = std::min(m_pEditVar->m_nLength, m_nMaxWidth);
    m_nPrecision = m_pEditVar->m_nPrecision;
  }
  m_pProfile = CDraloApp::Get().m_pProfile;
  m_bUnitSelectable = 1;
  m_bNoUnit = 0;
}

void CDraloExpVarPage::BuildTemplate() {
  QWidget* area = TemplateArea();
  QGridLayout* variable = pages::AddGroup(area, "变量");
  auto* name = new QLabel(area);
  pages::AddLabelledRow(variable, "名称：", name);
  SetControl(IDC_NAME, name);

  QGridLayout* options = pages::AddGroup(area, "格式");
  pages::AddFormatOptionRows(options,
                             {IDC_ALIGN, IDC_REPRESENTATION, IDC_SIGN, IDC_ALTERNATE, IDC_WIDTH, IDC_PRECISION, IDC_FILL},
                             [this](int id, QWidget* control) { SetControl(id, control); });
  // activated reports only the user's choice, so selecting an index in OnInitDialog does not start
  // an exchange while the page is half filled.
  connect(Box(IDC_ALIGN), qOverload<int>(&QComboBox::activated), this, [this] { OnAlignmentChanged(); });

  QGridLayout* unit = pages::AddGroup(area, "单位");
  auto* units = new QComboBox(area);
  auto* instrumentUnit = new QCheckBox(QString::fromUtf8("使用仪器单位"), area);
  auto* noUnit = new QLabel(QString::fromUtf8("该变量无量纲或不能改变！"), area);
  noUnit->hide();
  unit->addWidget(units, 0, 0);
  unit->addWidget(instrumentUnit, 0, 1);
  unit->addWidget(noUnit, 1, 0, 1, 2);
  SetControl(IDC_UNIT, units);
  SetControl(IDC_INSTRUMENT_UNIT, instrumentUnit);
  SetControl(IDC_NO_UNIT, noUnit);
  // clicked is not emitted by setChecked, so FillUnits can tick the box without flipping
  // m_bUnitSelectable back.
  connect(instrumentUnit, &QCheckBox::clicked, this, [this] { OnInstrumentUnit(); });
}

bool CDraloExpVarPage::OnInitDialog() {
  if (CDraloPropertySheet* sheet = CDraloPropertySheet::Of(*this))
    if (CDraloDoc* document = sheet->GetDocument(); document && document->GetTemplate())
      m_nMaxWidth = document->GetTemplate()->GetStrLength();
  Attach(nullptr);
  CPropertyPageEx::OnInitDialog();
  if (!m_pEditVar) return true;
  SetDlgItemText(IDC_NAME, platform::text::fromGbk(m_pEditVar->GetName()));
  pages::SelectIndex(Box(IDC_ALIGN), m_pEditVar->m_nAlign);
  pages::SelectIndex(Box(IDC_REPRESENTATION), m_pEditVar->m_nRepresentation);
  pages::SelectIndex(Box(IDC_SIGN), m_pEditVar->m_nSign);
  pages::SelectIndex(Box(IDC_FILL), m_pEditVar->m_nFillCharacter);
  pages::SelectIndex(Box(IDC_ALTERNATE), m_pEditVar->m_nAlternateFormat);
  const format::CFTPoolVariable* pooled = m_pEditVar->m_pPoolVariable;
  if (pooled && pooled->GetType() == kDoubleType) Disable({IDC_REPRESENTATION});
  FillUnits();
  DisableByDataType();
  // Comes last: it writes the boxes back into the model, and a box not yet filled would overwrite
  // the setting with its own index.
  OnAlignmentChanged();
  return true;
}

void CDraloExpVarPage::FillUnits() {
  const format::CFTPoolVariable* pooled = m_pEditVar->m_pPoolVariable;
  const int kind = pooled ? pooled->GetUnitType() : 0;
  QComboBox* units = Box(IDC_UNIT);
  if (kind < 1 || kind > 4 || !units) {
    GetDlgItem(IDC_UNIT)->hide();
    GetDlgItem(IDC_INSTRUMENT_UNIT)->hide();
    GetDlgItem(IDC_NO_UNIT)->show();
    m_bNoUnit = 1;
    return;
  }
  const UnitKind& unitKind = kUnitKinds[kind - 1];
  units->clear();
  CDraloComboBox port(*units);
  std::string current;
  CDraloPropertySheet* sheet = CDraloPropertySheet::Of(*this);
  if (format::CDocFormat* docFormat = sheet ? sheet->GetDocFormat() : nullptr)
    docFormat->GetFileHeader(unitKind.placeholder, current);
  int currentCode = 0;
  if (const format::CDraloProfUnitType* type = m_pProfile ? m_pProfile->FindUnitType(unitKind.typeName) : nullptr)
    for (const auto& unit : type->GetUnits()) {
      port.SetItemData(port.AddString(unit->GetUnitName()), unit->GetCode());
      if (currentCode == 0 && unit->GetValue() == current) currentCode = unit->GetCode();
    }
  if (units->count() == 0) return;
  // Leaves a valid entry selected for when the user turns the instrument unit off.
  units->setCurrentIndex(0);
  // Code 0 means no unit is chosen yet, so the header decides. A header of "0", or a value that no
  // unit has, gives code 1, the instrument's unit; a value matching a unit with code 5 gives 5. An
  // empty header leaves the 0.
  if (m_pEditVar->m_nUnitCode == 0 && !current.empty())
    m_pEditVar->m_nUnitCode = current == "0" || currentCode == 0 ? kInstrumentUnitCode : currentCode;
  if (m_pEditVar->m_nUnitCode == kInstrumentUnitCode) {
    units->setEnabled(false);
    m_bUnitSelectable = 0;
    qobject_cast<QCheckBox*>(GetDlgItem(IDC_INSTRUMENT_UNIT))->setChecked(true);
  } else {
    CUtility::SelectComboItemData(port, m_pEditVar->m_nUnitCode);
  }
}

void CDraloExpVarPage::Disable(std::initializer_list<int> ids) {
  for (int id : ids)
    if (QWidget* control = GetDlgItem(id)) control->setEnabled(false);
}

void CDraloExpVarPage::DisableByDataType() {
  switch (m_pEditVar->m_nDataType) {
    case kInteger: Disable({IDC_REPRESENTATION, IDC_ALTERNATE, IDC_PRECISION}); break;
    case kString: Disable({IDC_REPRESENTATION, IDC_SIGN, IDC_ALTERNATE}); break;
    case kCharacter: Disable({IDC_PRECISION, IDC_SIGN, IDC_FILL, IDC_REPRESENTATION, IDC_ALTERNATE}); break;
    default: break;
  }
}

void CDraloExpVarPage::ExchangeOptionalNumber(ui::DataExchange& dx, int id, int& value, int minimum) {
  if (!dx.m_bSaveAndValidate) {
    dx.PrepareCtrl(id);
    SetDlgItemText(id, value < 0 ? QString() : QString::number(value));
    return;
  }
  dx.PrepareCtrl(id);
  // Tested before the range check, which would refuse -1 because both callers' minimums, 0 and 1,
  // lie above it.
  if (GetDlgItemText(id).isEmpty()) {
    value = -1;
    return;
  }
  ui::DDX_Text(dx, id, value);
  ui::DDV_MinMaxInt(dx, value, minimum, m_nMaxWidth);
}

void CDraloExpVarPage::DoDataExchange(ui::DataExchange& dx) {
  // A precision of none (negative) shows empty, as a width of none does; the digits-only
  // edit could never give it back otherwise.
  ExchangeOptionalNumber(dx, IDC_PRECISION, m_nPrecision, 0);
  ExchangeOptionalNumber(dx, IDC_WIDTH, m_nWidth, 1);
  // Loading stops here, as OnInitDialog fills the boxes itself. When saving, the two numbers go
  // through their check before the model is written.
  if (!dx.m_bSaveAndValidate || !m_pEditVar) return;
  m_pEditVar->m_nAlign = Box(IDC_ALIGN)->currentIndex();
  m_pEditVar->m_nRepresentation = Box(IDC_REPRESENTATION)->currentIndex();
  m_pEditVar->m_nSign = Box(IDC_SIGN)->currentIndex();
  m_pEditVar->m_nLength = m_nWidth;
  m_pEditVar->m_nPrecision = m_nPrecision;
  m_pEditVar->m_nFillCharacter = Box(IDC_FILL)->currentIndex();
  m_pEditVar->m_nAlternateFormat = Box(IDC_ALTERNATE)->currentIndex();
  if (!m_bNoUnit && m_pEditVar->m_pPoolVariable && m_pEditVar->m_pPoolVariable->GetUnitType() >= 1) {
    QComboBox* units = Box(IDC_UNIT);
    // With the instrument unit ticked the list's entry is ignored; a list with nothing selected
    // gives kInstrumentUnitCode too.
    m_pEditVar->m_nUnitCode = m_bUnitSelectable && units->currentIndex() >= 0
                                  ? static_cast<int>(units->itemData(units->currentIndex()).toLongLong())
                                  : kInstrumentUnitCode;
  }
}

void CDraloExpVarPage::OnAlignmentChanged() {
  // The exchange brings the new choice into m_nAlign, which is read next; without it the fill box
  // would follow the old alignment.
  UpdateData(true);
  if (QWidget* fill = GetDlgItem(IDC_FILL)) fill->setEnabled(!m_pEditVar || m_pEditVar->m_nAlign != kLeftAligned);
}

void CDraloExpVarPage::OnInstrumentUnit() {
  // Flips the flag instead of reading the check box, so the two must start opposed: unticked with
  // 1 from Attach, ticked with 0 from FillUnits.
  m_bUnitSelectable = !m_bUnitSelectable;
  if (QWidget* units = GetDlgItem(IDC_UNIT)) units->setEnabled(m_bUnitSelectable != 0);
}
