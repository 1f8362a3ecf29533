/*
 * Drives the page from one table that ties each edit control to its header key and its profile
 * member. Building the controls, exchanging them with the format and copying them to the profile
 * all loop over that table, so a new default text needs only a new row and its id.
 */
#include "format/editor/FormatDefaultsPage.h"

#include <QGridLayout>
#include <QLineEdit>

#include "format/engine/DraloProfDefault.h"
#include "format/engine/DraloProfile.h"
#include "format/engine/FormatFileKeys.h"
#include "platform/text/qt/QtText.h"

namespace ui = platform::ui;
namespace keys = format::keys;

namespace {

struct DefaultField {
  int id;
  const char* label;
  const char* key;
  std::string format::CDraloProfDefault::*profileText;
};

const DefaultField kFields[] = {
    {CFormatDefaultsPage::IDC_FLOAT, "浮点数默认值：", keys::kPlaceholderDefaultFloat,
     &format::CDraloProfDefault::m_csFloatDefault},
    {CFormatDefaultsPage::IDC_INTEGER, "整数默认值：", keys::kPlaceholderDefaultInteger,
     &format::CDraloProfDefault::m_csIntegerDefault},
    {CFormatDefaultsPage::IDC_STRING, "字符串默认值：", keys::kPlaceholderDefaultString,
     &format::CDraloProfDefault::m_csStringDefault},
};

}  // namespace

CFormatDefaultsPage::CFormatDefaultsPage() : CFormatHeaderPage(IDD, "默认值") {}

CFormatDefaultsPage::~CFormatDefaultsPage() = default;

void CFormatDefaultsPage::BuildTemplate() {
  QGridLayout* grid = AddValueGroup("值");
  for (const DefaultField& field : kFields) {
    auto* edit = new QLineEdit(TemplateArea());
    // The limit counts characters, not bytes: 20 Chinese characters become 40 bytes once converted
    // to GBK.
    edit->setMaxLength(kMaxFieldLength);
    AddRow(grid, field.label, field.id, edit);
  }
  AddApplyGroup();
}

void CFormatDefaultsPage::DoDataExchange(ui::DataExchange& dx) {
  for (const DefaultField& field : kFields) ExchangeControl(dx, field.id, field.key);
}

// The profile part reads the controls directly, so it does not depend on the exchange with the
// format. Without a profile or its default settings it is skipped, and the base class still
// handles OK.
void CFormatDefaultsPage::OnOK() {
  format::CDraloProfile* profile = Profile();
  if (m_bApplyToAll && profile && profile->GetDefaultSettings()) {
    format::CDraloProfDefault& defaults = *profile->GetDefaultSettings();
    for (const DefaultField& field : kFields)
      defaults.*field.profileText = platform::text::toGbk(GetDlgItemText(field.id));
    defaults.Save();
  }
  CFormatHeaderPage::OnOK();
}
