/*
 * Runs one page of four scale factors from a single table, so building, exchanging and saving go
 * through the same rows. The doubles serve the range check, while the texts themselves travel
 * between the controls and the header. On OK the typed texts may first be copied to the profile's
 * defaults, and then the base class finishes.
 */
#include "format/editor/FormatScalesPage.h"

#include <QGridLayout>
#include <QLineEdit>

#include "format/engine/DraloProfDefault.h"
#include "format/engine/DraloProfile.h"
#include "format/engine/FormatFileKeys.h"
#include "platform/text/qt/QtText.h"

namespace ui = platform::ui;
namespace keys = format::keys;

namespace {

struct ScaleField {
  int id;
  const char* label;
  const char* key;
  // Pointers to members let a loop over the table reach each field's number in the page and its
  // text in the profile defaults; a further scale needs a member in both classes and one row here.
  double CFormatScalesPage::*value;
  std::string format::CDraloProfDefault::*profileText;
};

const ScaleField kFields[] = {
    {CFormatScalesPage::IDC_ANGULAR, "角度比例：", keys::kPlaceholderScaleAngular, &CFormatScalesPage::m_dAngular,
     &format::CDraloProfDefault::m_csAngularScale},
    {CFormatScalesPage::IDC_LINEAR, "长度比例：", keys::kPlaceholderScaleLinear, &CFormatScalesPage::m_dLinear,
     &format::CDraloProfDefault::m_csLinearScale},
    {CFormatScalesPage::IDC_TEMPERATURE, "温度比例：", keys::kPlaceholderScaleTemperature,
     &CFormatScalesPage::m_dTemperature, &format::CDraloProfDefault::m_csTemperatureScale},
    {CFormatScalesPage::IDC_PRESSURE, "压力比例：", keys::kPlaceholderScalePressure, &CFormatScalesPage::m_dPressure,
     &format::CDraloProfDefault::m_csPressureScale},
};

}  // namespace

CFormatScalesPage::CFormatScalesPage() : CFormatHeaderPage(IDD, "比例因子") {}

CFormatScalesPage::~CFormatScalesPage() = default;

void CFormatScalesPage::BuildTemplate() {
  QGridLayout* grid = AddValueGroup("比例因子");
  for (const ScaleField& field : kFields) {
    auto* edit = new QLineEdit(TemplateArea());
    edit->setMaxLength(kMaxFieldLength);
    AddRow(grid, field.label, field.id, edit);
  }
  AddApplyGroup();
}

// The first loop handles the numbers of all four fields before the second one touches a header
// text, so the range checks come ahead of the header exchange.
void CFormatScalesPage::DoDataExchange(ui::DataExchange& dx) {
  for (const ScaleField& field : kFields) {
    ui::DDX_Text(dx, field.id, this->*field.value);
    ui::DDV_MinMaxDouble(dx, this->*field.value, -kMaxScale, kMaxScale);
  }
  // The header's texts replace the numbers just shown; the typed texts go to the header.
  for (const ScaleField& field : kFields) ExchangeControl(dx, field.id, field.key);
}

void CFormatScalesPage::OnOK() {
  format::CDraloProfile* profile = Profile();
  // A missing profile or missing default settings skips this step alone; the base class still
  // handles OK.
  if (m_bApplyToAll && profile && profile->GetDefaultSettings()) {
    format::CDraloProfDefault& defaults = *profile->GetDefaultSettings();
    for (const ScaleField& field : kFields) defaults.*field.profileText = platform::text::toGbk(GetDlgItemText(field.id));
    defaults.Save();
  }
  CFormatHeaderPage::OnOK();
}
