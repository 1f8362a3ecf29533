/*
 * Shows a property sheet with a page per port and an optional memory-card page, and turns the
 * choices made there into ulm.ini entries. m_ports and m_pages run in parallel: page i belongs to
 * port i, and the card page comes after them, outside m_pages. Port states and card data must be
 * set before the window is created, because OnCreate copies them into the pages. OnInitDialog then
 * looks up the Settings button, which the pages switch on and off as they come to the front.
 */
#include "data-exchange/application/stateframe/StateFrame.h"

#include "data-exchange/application/stateframe/StatePages.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "maker/uxk002/PropertySheetEx.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "settings/UlmIni.h"
#include "settings/dialogs/ComSettingsPage.h"
#include "settings/dialogs/MySheet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString textOf(int id) { return QString::fromStdString(drivers::textUtf8(id)); }

// The instrument ulm.ini holds for the port at list position index; empty when none.
std::string storedInstrument(std::size_t index, const std::string& port) {
  // The variable goes in holding the port's name and is answered only when the call succeeds.
  // Positions are passed counted from 1, so index 0 asks for 1.
  std::string instrument = port;
  if (!CUlmIni::GetInstrument(static_cast<unsigned>(index + 1), instrument)) return {};
  return instrument;
}

}  // namespace

CStateFrame::CStateFrame(QWidget* parent, std::vector<std::string> ports)
    : CDialogEx(IDD, parent), m_ports(std::move(ports)) {
  setWindowTitle(QStringLiteral("State Frame"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // Without a close button the window ends through Retry or Ignore; Esc is handled in OnCancel.
  setWindowFlag(Qt::WindowCloseButtonHint, false);
}

// OnDestroy clears what it deletes, so a second run finds nothing left. A virtual call made here
// reaches this class's own version.
CStateFrame::~CStateFrame() { OnDestroy(); }

// Takes the drive first, while the page's SetInfo takes the state first; both are QString, so the
// compiler does not notice a swap.
void CStateFrame::SetMemoryCardInfo(const QString& drive, const QString& state) {
  m_memoryCard = true;
  m_cardDrive = drive;
  m_cardState = state;
}

// Pages call this when activated, which can happen before OnInitDialog has set m_settings; such a
// call does nothing.
void CStateFrame::EnableSettings(bool enable) {
  if (m_settings) m_settings->setEnabled(enable);
}

void CStateFrame::BuildTemplate() {
  auto* layout = new QVBoxLayout(TemplateArea());
  layout->setContentsMargins(0, 0, 0, 0);
  // An empty holder that OnCreate fills with the sheet, once the base class's OnCreate has
  // succeeded.
  m_sheetPlace = new QWidget(TemplateArea());
  auto* place = new QVBoxLayout(m_sheetPlace);
  place->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_sheetPlace, 1);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  auto* retry = new QPushButton(QStringLiteral("Retry"), TemplateArea());
  auto* ignore = new QPushButton(QStringLiteral("Ignore"), TemplateArea());
  auto* settings = new QPushButton(QStringLiteral("Settings"), TemplateArea());
  retry->setDefault(true);
  row->addWidget(retry);
  row->addWidget(ignore);
  row->addStretch(1);
  row->addWidget(settings);
  SetControl(IDC_RETRY, retry);
  SetControl(IDC_IGNORE, ignore);
  // Registered under its number because OnInitDialog finds the button through GetDlgItem.
  SetControl(IDC_SETTINGS, settings);
  OkButton()->hide();
  CancelButton()->hide();
  connect(retry, &QPushButton::clicked, this, [this] { OnRetry(); });
  connect(ignore, &QPushButton::clicked, this, [this] { OnIgnore(); });
  connect(settings, &QPushButton::clicked, this, [this] { OnSettings(); });
}

int CStateFrame::OnCreate() {
  // Engine text, not UTF-8, since it is handed to the pages together with instrument names in GBK.
  const std::string none = drivers::text(419);
  if (CDialogEx::OnCreate() == -1) return -1;
  std::vector<std::string> instruments;
  CUlmIni::GetInstalledInstruments(instruments);
  m_sheet = new CPropertySheetEx(textOf(286), nullptr, 0);
  for (std::size_t i = 0; i < m_ports.size(); ++i) {
    auto* page = new CComStatePage(QString::fromStdString(m_ports[i]));
    // A port without an entry in the map keeps an empty state text, not "Unknown".
    if (const auto state = m_portStates.find(m_ports[i]); state != m_portStates.end()) page->SetState(state->second);
    const std::string stored = storedInstrument(i, m_ports[i]);
    page->SetInstrument(stored.empty() ? none : stored);
    for (const std::string& name : instruments) page->AddInstrument(name, false);
    page->AddInstrument(none, false);
    m_sheet->AddPage(page);
    m_pages.push_back(page);
  }
  if (m_memoryCard) {
    m_cardPage = new CMemCardStatePage;
    m_cardPage->SetInfo(m_cardState, m_cardDrive);
    m_sheet->AddPage(m_cardPage);
  }
  if (!m_sheet->Create(m_sheetPlace)) {
    // Frees the pages already made and clears the pointers, so nothing later uses a sheet that has
    // no window.
    OnDestroy();
    return -1;
  }
  m_sheetPlace->layout()->addWidget(m_sheet);
  m_sheet->show();
  setWindowTitle(textOf(286));
  return 0;
}

bool CStateFrame::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_settings = qobject_cast<QPushButton*>(GetDlgItem(IDC_SETTINGS));
  // The page in front was activated before the button was known.
  if (m_sheet != nullptr) EnableSettings(m_sheet->GetActiveIndex() < static_cast<int>(m_pages.size()));
  return true;
}

void CStateFrame::OnRetry() {
  bool chosen = false;
  for (std::size_t i = 0; i < m_pages.size(); ++i) {
    const std::string choice = m_pages[i]->GetSelectedInstrument();
    // Writes only what changed. An empty choice differs from a stored instrument and is written
    // too, which is how "-None-" takes an instrument off its port.
    if (choice != storedInstrument(i, m_ports[i])) CUlmIni::StorePortInstrument(m_ports[i], choice);
    // One port with an instrument is enough for the answer 1, even if its choice was not changed.
    if (!choice.empty()) chosen = true;
  }
  EndDialog(chosen ? 1 : 0);
}

void CStateFrame::OnIgnore() { EndDialog(0); }

// The base class is not called, so the modal loop goes on after the main window was asked to
// close.
void CStateFrame::OnCancel() {
  // Esc closes the program through its main window; the window itself stays.
  QWidget* main = nullptr;
  if (platform::ui::Application* app = platform::ui::Application::Instance()) main = app->GetMainWnd();
  // Without an application object or a main window, the top-level window of the parent takes its
  // place.
  if (main == nullptr && parentWidget() != nullptr) main = parentWidget()->window();
  if (main != nullptr) main->close();
}

void CStateFrame::OnSettings() {
  if (m_sheet == nullptr) return;
  const int active = m_sheet->GetActiveIndex();
  // With three ports, indexes 0 to 2 are port pages and 3 is the card page, which has no
  // instrument to store.
  if (active < 0 || active >= static_cast<int>(m_pages.size())) return;
  const std::size_t index = static_cast<std::size_t>(active);
  // The choice goes to the active page's own port.
  const std::string choice = m_pages[index]->GetSelectedInstrument();
  // Unlike Retry, an empty choice is passed over here, so going to Settings does not clear a port.
  if (!choice.empty() && choice != storedInstrument(index, m_ports[index]))
    CUlmIni::StorePortInstrument(m_ports[index], choice);
  RunSettingsSheet();
}

void CStateFrame::RunSettingsSheet() {
  const std::string caption = drivers::text(372);
  CMySheet sheet(caption.c_str());
  CComSettingsPage page;
  page.SetMode(0);
  page.SetRefreshPorts(0);
  sheet.AddPage(&page);
  sheet.RemoveApplyButton(true);
  sheet.DoModal();
}

// Pages go before the sheet: a QObject deletes its children, so a page that has become a child of
// the sheet would otherwise be deleted twice.
void CStateFrame::OnDestroy() {
  for (CComStatePage* page : m_pages) delete page;
  m_pages.clear();
  delete m_cardPage;
  m_cardPage = nullptr;
  delete m_sheet;
  m_sheet = nullptr;
}
