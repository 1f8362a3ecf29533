/*
 * Moves texts between a page's controls and the file header of the sheet's format, converting
 * between GBK and QString on the way. Derived pages build their rows with the group helpers and
 * call ExchangeControl for each field, which picks the direction. The format is fetched from the
 * sheet each time the page is initialised.
 */
#include "format/editor/FormatHeaderPage.h"

#include <QCheckBox>
#include <QGridLayout>

#include "format/editor/DraloApp.h"
#include "format/editor/DraloPropertySheet.h"
#include "format/editor/PageControls.h"
#include "format/engine/DocFormat.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/PropertySheet.h"

namespace ui = platform::ui;

CFormatHeaderPage::CFormatHeaderPage(unsigned templateId, const char* caption) : CPropertyPageEx(templateId) {
  SetCaption(QString::fromUtf8(caption));
}

// Checks that an application object exists before asking for it, so callers need only test the
// result for null.
format::CDraloProfile* CFormatHeaderPage::Profile() {
  return ui::Application::Instance() ? CDraloApp::Get().m_pProfile : nullptr;
}

QGridLayout* CFormatHeaderPage::AddValueGroup(const char* title) { return dralo::pages::AddGroup(TemplateArea(), title); }

QGridLayout* CFormatHeaderPage::AddApplyGroup() {
  QGridLayout* grid = dralo::pages::AddGroup(TemplateArea(), "有效");
  auto* applyToAll = new QCheckBox(QString::fromUtf8("作用于每一格式"), grid->parentWidget());
  grid->addWidget(applyToAll, 0, 0);
  SetControl(IDC_APPLY_TO_ALL, applyToAll);
  // The handler flips the flag instead of reading the box, so both must start out equal. Qt emits
  // clicked for a user's click but not for setChecked, so code that ticks the box has to change
  // the flag as well.
  connect(applyToAll, &QCheckBox::clicked, this, [this] { OnApplyToAll(); });
  return grid;
}

void CFormatHeaderPage::AddRow(QGridLayout* grid, const char* label, int id, QWidget* control) {
  dralo::pages::AddLabelledRow(grid, label, control);
  SetControl(id, control);
}

bool CFormatHeaderPage::OnInitDialog() {
  m_bApplyToAll = 0;
  CDraloPropertySheet* sheet = CDraloPropertySheet::Of(*this);
  // Set before the base class initialises the page, since LoadControl silently does nothing while
  // there is no format.
  m_pDocFormat = sheet ? sheet->GetDocFormat() : nullptr;
  CPropertyPageEx::OnInitDialog();
  return true;
}

// Fail does not return, so the sheet has to be ended first. It also means LoadControl never goes
// on to show a value it could not read.
void CFormatHeaderPage::EndWithCancel(ui::DataExchange& dx) {
  if (Sheet()) Sheet()->EndDialog(ui::IDCANCEL);
  dx.Fail();
}

void CFormatHeaderPage::LoadControl(ui::DataExchange& dx, int id, const char* key) {
  if (!m_pDocFormat) return;
  std::string value;
  if (!GetDlgItem(id) || !m_pDocFormat->GetFileHeader(key, value)) EndWithCancel(dx);
  SetDlgItemText(id, platform::text::fromGbk(value));
}

void CFormatHeaderPage::StoreControl(ui::DataExchange& dx, int id, const char* key) {
  if (!m_pDocFormat) return;
  if (!GetDlgItem(id) || !m_pDocFormat->SetFileHeader(key, platform::text::toGbk(GetDlgItemText(id))))
    EndWithCancel(dx);
}

void CFormatHeaderPage::ExchangeControl(ui::DataExchange& dx, int id, const char* key) {
  if (dx.m_bSaveAndValidate)
    StoreControl(dx, id, key);
  else
    LoadControl(dx, id, key);
}
