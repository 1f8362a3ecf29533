/*
 * Keeps each page's values in members until its controls exist, then copies them into the controls
 * in OnInitDialog. The setters therefore have to run earlier; a later call changes the member but
 * not what is shown. Instrument names stay GBK in the members and are converted for the list and
 * back when the choice is read. On activation a page tells the state window around it whether
 * Settings applies.
 */
#include "data-exchange/application/stateframe/StatePages.h"

#include "data-exchange/application/stateframe/StateFrame.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/PropertySheet.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QString noneText() { return QString::fromStdString(drivers::textUtf8(419)); }

// The state window that holds the sheet a page is shown in.
CStateFrame* ownerFrame(const platform::ui::PropertyPage& page) {
  // Climbs from the sheet through its parents. A page with no sheet, or in a sheet outside a state
  // window, gets null, and activation then leaves Settings alone.
  for (QWidget* w = page.Sheet(); w != nullptr; w = w->parentWidget())
    if (auto* frame = qobject_cast<CStateFrame*>(w)) return frame;
  return nullptr;
}

QLineEdit* stateEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  // Disabled because the field only reports; the user cannot type into it.
  edit->setEnabled(false);
  return edit;
}

}  // namespace

CComStatePage::CComStatePage(const QString& portName) : CPropertyPageEx(IDD, 0) { SetCaption(portName); }

CComStatePage::~CComStatePage() = default;

void CComStatePage::AddInstrument(const std::string& name, bool select) {
  m_instruments.push_back(name);
  if (select) m_current = name;
}

void CComStatePage::SetInstrument(const std::string& name) { m_current = name; }

void CComStatePage::SetState(int state) {
  // The text numbers do not follow the states: 1, 2 and 3 take 320, 321 and 319.
  switch (state) {
    case 0: m_state = QString::fromStdString(drivers::textUtf8(318)); break;
    case 1: m_state = QString::fromStdString(drivers::textUtf8(320)); break;
    case 2: m_state = QString::fromStdString(drivers::textUtf8(321)); break;
    case 3: m_state = QString::fromStdString(drivers::textUtf8(319)); break;
    default: m_state = QStringLiteral("Unknown"); break;
  }
}

std::string CComStatePage::GetSelectedInstrument() const {
  // Before the list exists the answer comes from m_current, compared with the engine form of
  // "-None-"; afterwards the list's text counts, compared with the Unicode form. Each comparison
  // has to stay within its own encoding.
  if (!IsWindowCreated() || !m_list) return m_current == drivers::text(419) ? std::string() : m_current;
  const QString chosen = m_list->currentText();
  return chosen == noneText() ? std::string() : platform::text::toGbk(chosen);
}

void CComStatePage::BuildTemplate() {
  auto* outer = new QVBoxLayout(TemplateArea());
  auto* group = new QGroupBox(TemplateArea());
  outer->addWidget(group);
  auto* form = new QFormLayout(group);
  QLineEdit* state = stateEdit(group);
  m_list = new CComboBoxEx(group);
  // Sorting moves "-None-" to the top, although the state window adds it last.
  m_list->SetSortStyle(true);
  form->addRow(QStringLiteral("State"), state);
  form->addRow(QStringLiteral("Instrument"), m_list);
  SetControl(IDC_STATE, state);
  SetControl(IDC_INSTRUMENT, m_list);
}

bool CComStatePage::OnInitDialog() {
  const bool result = CPropertyPageEx::OnInitDialog();
  SetDlgItemText(IDC_STATE, m_state);
  // The list is filled before the search below, which needs the entries in their final order.
  for (const std::string& name : m_instruments) m_list->AddString(0, platform::text::fromGbk(name));
  // The entry that begins with the current instrument's name, as the list's own search.
  const QString current = platform::text::fromGbk(m_current);
  // The first entry with the prefix wins: "Model 1" also fits "Model 10", so the order of the list
  // matters. An empty name or no match leaves -1, and nothing is selected.
  int found = -1;
  for (int i = 0; i < m_list->count() && found < 0; ++i)
    if (!current.isEmpty() && m_list->itemText(i).startsWith(current, Qt::CaseInsensitive)) found = i;
  m_list->setCurrentIndex(found);
  return result;
}

bool CComStatePage::OnSetActive() {
  // A port page has a choice that OnSettings can store, so the button is turned on again after a
  // visit to the card page.
  if (CStateFrame* frame = ownerFrame(*this)) frame->EnableSettings(true);
  return CPropertyPageEx::OnSetActive();
}

CMemCardStatePage::CMemCardStatePage() : CPropertyPageEx(IDD, 0) {
  SetCaption(QString::fromStdString(drivers::textUtf8(287)));
}

CMemCardStatePage::~CMemCardStatePage() = default;

// Only stores the texts; OnInitDialog puts them into the fields.
void CMemCardStatePage::SetInfo(const QString& state, const QString& drive) {
  m_state = state;
  m_drive = drive;
}

void CMemCardStatePage::BuildTemplate() {
  auto* form = new QFormLayout(TemplateArea());
  QLineEdit* drive = stateEdit(TemplateArea());
  QLineEdit* state = stateEdit(TemplateArea());
  form->addRow(QStringLiteral("Drive"), drive);
  form->addRow(QStringLiteral("State"), state);
  SetControl(IDC_DRIVE, drive);
  SetControl(IDC_STATE, state);
}

bool CMemCardStatePage::OnInitDialog() {
  const bool result = CPropertyPageEx::OnInitDialog();
  SetDlgItemText(IDC_DRIVE, m_drive);
  SetDlgItemText(IDC_STATE, m_state);
  return result;
}

bool CMemCardStatePage::OnSetActive() {
  // The card page stands for no port, so Settings is turned off while it is in front.
  if (CStateFrame* frame = ownerFrame(*this)) frame->EnableSettings(false);
  return CPropertyPageEx::OnSetActive();
}
