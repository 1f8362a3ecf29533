/*
 * Lets the user pick four units from the profile or leave all of them to the instrument. Loading
 * turns the header's codes into list positions and decides the mode held in m_bOwnUnits; the check
 * box flips that mode and enables or disables the lists. Storing turns the positions back into
 * codes, or writes the instrument code in all four places. OK can also select the chosen units in
 * the profile before the base class finishes.
 */
#include "format/editor/FormatUnitsPage.h"

#include <QCheckBox>
#include <QGridLayout>

#include "format/engine/DocFormat.h"
#include "format/engine/DraloProfile.h"
#include "format/engine/DraloProfUnits.h"
#include "format/engine/FormatFileKeys.h"
#include "platform/text/qt/QtText.h"

namespace ui = platform::ui;
namespace keys = format::keys;

namespace {

// The instrument's own unit, as the header stores it.
constexpr char kInstrumentUnit[] = "0";

struct UnitField {
  int id;
  const char* label;
  const char* key;
  const char* type;
};

const UnitField kFields[] = {
    {CFormatUnitsPage::IDC_ANGULAR, "角度单位:", keys::kPlaceholderUnitAngular, keys::kUnitAngular},
    {CFormatUnitsPage::IDC_LINEAR, "长度单位:", keys::kPlaceholderUnitLinear, keys::kUnitLinear},
    {CFormatUnitsPage::IDC_TEMPERATURE, "温度单位:", keys::kPlaceholderUnitTemperature, keys::kUnitTemperature},
    {CFormatUnitsPage::IDC_PRESSURE, "压力单位:", keys::kPlaceholderUnitPressure, keys::kUnitPressure},
};

}  // namespace

CFormatUnitsPage::CFormatUnitsPage() : CFormatHeaderPage(IDD, "单位") {}

CFormatUnitsPage::~CFormatUnitsPage() = default;

void CFormatUnitsPage::BuildTemplate() {
  QGridLayout* grid = AddValueGroup("单位");
  for (const UnitField& field : kFields) AddRow(grid, field.label, field.id, new QComboBox(TemplateArea()));
  QGridLayout* apply = AddApplyGroup();
  auto* instrumentUnits = new QCheckBox(QString::fromUtf8("使用仪器单位"), apply->parentWidget());
  apply->addWidget(instrumentUnits, 0, 1);
  SetControl(IDC_INSTRUMENT_UNITS, instrumentUnits);
  // The clicked signal comes from user action and not from setChecked, so LoadLists can set the
  // box without flipping m_bOwnUnits.
  connect(instrumentUnits, &QCheckBox::clicked, this, [this] { OnInstrumentUnits(); });
}

bool CFormatUnitsPage::OnInitDialog() {
  // The profile is fetched before the base class initialises the page, because LoadLists and
  // StoreLists do nothing while it is null.
  m_pProfile = Profile();
  return CFormatHeaderPage::OnInitDialog();
}

void CFormatUnitsPage::DoDataExchange(ui::DataExchange& dx) {
  if (dx.m_bSaveAndValidate)
    StoreLists(dx);
  else
    LoadLists(dx);
}

void CFormatUnitsPage::LoadLists(ui::DataExchange& dx) {
  if (!m_pDocFormat || !m_pProfile) return;
  bool allKnown = true;
  for (const UnitField& field : kFields) {
    QComboBox* list = List(field.id);
    std::string code;
    if (!list || !m_pDocFormat->GetFileHeader(field.key, code)) EndWithCancel(dx);
    list->clear();
    // Units are added in the profile's order, since a list position is later passed to
    // GetUnitValue as the unit's index. Sorting or filtering the list would store the wrong code.
    if (const format::CDraloProfUnitType* type = m_pProfile->FindUnitType(field.type))
      for (const auto& unit : type->GetUnits()) list->addItem(platform::text::fromGbk(unit->GetUnitName()));
    const int index = m_pProfile->GetUnitIndex(field.type, code);
    if (index >= 0 && index < list->count()) {
      list->setCurrentIndex(index);
    } else {
      // The first unit is preselected so that a valid choice is ready if the user switches to own
      // units; an empty list gets no selection.
      list->setCurrentIndex(list->count() > 0 ? 0 : -1);
      allKnown = false;
    }
  }
  // One unknown code is enough for the instrument's units: a format either uses its own
  // four units or the instrument's, and the state never hangs on an earlier showing.
  m_bOwnUnits = allKnown ? 1 : 0;
  if (auto* instrumentUnits = qobject_cast<QCheckBox*>(GetDlgItem(IDC_INSTRUMENT_UNITS)))
    instrumentUnits->setChecked(!m_bOwnUnits);
  EnableLists();
}

void CFormatUnitsPage::StoreLists(ui::DataExchange& dx) {
  if (!m_pDocFormat || !m_pProfile) return;
  for (const UnitField& field : kFields) {
    QComboBox* list = List(field.id);
    if (!list) EndWithCancel(dx);
    // The instrument code stays in place in instrument mode and also for a list without a
    // selection.
    std::string value = kInstrumentUnit;
    if (m_bOwnUnits && list->currentIndex() >= 0 && list->currentIndex() < list->count())
      value = m_pProfile->GetUnitValue(field.type, list->currentIndex());
    if (!m_pDocFormat->SetFileHeader(field.key, value)) EndWithCancel(dx);
  }
}

void CFormatUnitsPage::EnableLists() {
  for (const UnitField& field : kFields)
    if (QComboBox* list = List(field.id)) list->setEnabled(m_bOwnUnits != 0);
}

void CFormatUnitsPage::OnInstrumentUnits() {
  if (!m_pDocFormat) return;
  // The flag is flipped, not read from the box, so both must agree beforehand; LoadLists sees to
  // that by checking the box when the flag is 0.
  m_bOwnUnits = !m_bOwnUnits;
  EnableLists();
}

void CFormatUnitsPage::OnOK() {
  // In instrument mode the profile keeps its selected units even with the apply box ticked.
  if (m_bApplyToAll && m_bOwnUnits && m_pProfile) {
    for (const UnitField& field : kFields)
      if (QComboBox* list = List(field.id); list && list->currentIndex() >= 0)
        m_pProfile->SelectUnit(field.type, m_pProfile->GetUnitValue(field.type, list->currentIndex()));
    m_pProfile->SaveUnits();
  }
  CFormatHeaderPage::OnOK();
}
