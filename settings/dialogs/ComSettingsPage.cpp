/*
 * Shows the serial ports with the settings of one instrument class and stores the user's choice
 * through CUlmIni. OnInitDialog builds a PortRecord per port, and m_nPort, counted from 1, tells
 * which is current. Values go from the controls to m_settings and on into the current record
 * before another port is shown or OK is handled; only then does storePage write to the file. Row i
 * of the port list, record i and slot i + 1 must stay the same port, so the list may not be
 * reordered once the records exist.
 */
#include "settings/dialogs/ComSettingsPage.h"

#include "platform/serial/PortMap.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Gbk.h"
#include "platform/text/Numbers.h"
#include "platform/text/qt/QtText.h"
#include "settings/LibraryResources.h"
#include "settings/SerialPortUtil.h"
#include "settings/UlmApp.h"
#include "settings/UlmIni.h"
#include "settings/dialogs/DialogTemplate.h"
#include "settings/dialogs/LibraryWindows.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

// The one instrument class the page works with.
const std::string kClass = "OstraB/D";
// Must equal the key UlmIniPorts.cpp uses: storePage writes the port names that SearchForPort
// looks up.
const std::string kPortNameKey = "Portname";

// The settings every port started from before anything was read.
SETTINGS fixedSettings() {
  // Parity 0 means that no parity is known yet. mustStore passes over such a record, so these
  // starting values do not reach the file by themselves.
  SETTINGS settings;
  settings.m_byParity = 0;
  settings.m_csBaudrate = "19200";
  settings.m_csDatabits = "8";
  settings.m_csEndmark = "CRLF";
  settings.m_csStopbits = "1";
  return settings;
}

// Decides whether a record counts as changed. A field added to SETTINGS must be compared here too,
// or a change to it alone would not be stored.
bool sameSettings(const SETTINGS& a, const SETTINGS& b) {
  return a.m_byParity == b.m_byParity && a.m_csBaudrate == b.m_csBaudrate && a.m_csDatabits == b.m_csDatabits &&
         a.m_csEndmark == b.m_csEndmark && a.m_csStopbits == b.m_csStopbits;
}

void fill(QComboBox* combo, const std::vector<std::string>& items) {
  for (const std::string& item : items) combo->addItem(platform::text::fromGbk(item));
}

}  // namespace

CComSettingsPage::CComSettingsPage() : CPropertyPageEx(IDD) {
  useProgramMainWindowForWarnings();
  SetCaption(QStringLiteral("Communication Settings"));
}

CComSettingsPage::~CComSettingsPage() = default;

CComSettingsPage* CComSettingsPage::CreateObject() { return new CComSettingsPage; }

void CComSettingsPage::BuildTemplate() {
  const DialogTemplate dialog(TemplateArea(), {263, 129});
  dialog.groupBox(QStringLiteral("Current Selection"), {7, 7, 161, 31});
  dialog.label(QStringLiteral("Port:"), {13, 20, 52, 8});
  m_cbPort = dialog.dropDownList({71, 18, 82, 119});
  const QRect heldNoteUnits(174, 12, 82, 26);
  heldNote_ = dialog.label(libraryWidgetText(kTextPortHeld), heldNoteUnits);
  heldNote_->setWordWrap(true);
  heldNote_->setGeometry(dialog.toPixels(heldNoteUnits));
  // Stays hidden until CheckPortState finds the chosen port open.
  heldNote_->hide();
  dialog.groupBox(QStringLiteral("Settings"), {7, 43, 249, 74});
  dialog.label(QStringLiteral("Baudrate:"), {17, 57, 32, 8}, true);
  m_cbBaudrate = dialog.dropDownList({53, 54, 67, 59});
  dialog.label(QStringLiteral("Parity:"), {17, 74, 32, 8}, true);
  m_cbParity = dialog.dropDownList({53, 71, 67, 51});
  dialog.label(QStringLiteral("Stopbits:"), {17, 90, 32, 8}, true);
  m_cbStopbits = dialog.dropDownList({53, 89, 67, 51});
  dialog.label(QStringLiteral("Databits:"), {146, 57, 32, 8}, true);
  m_cbDatabits = dialog.dropDownList({183, 54, 67, 50});
  dialog.label(QStringLiteral("Endmark:"), {146, 74, 32, 8}, true);
  m_cbEndmark = dialog.dropDownList({183, 71, 67, 59});
  defaults_ = dialog.button(QStringLiteral("(D)Defaults"), {207, 92, 43, 14});
  // DoDataExchange reaches the lists by these ids, not by the members.
  SetControl(IDC_PORT, m_cbPort);
  SetControl(IDC_BAUDRATE, m_cbBaudrate);
  SetControl(IDC_PARITY, m_cbParity);
  SetControl(IDC_STOPBITS, m_cbStopbits);
  SetControl(IDC_DATABITS, m_cbDatabits);
  SetControl(IDC_ENDMARK, m_cbEndmark);
  SetControl(IDC_DEFAULTS, defaults_);
  SetControl(IDC_PORT_HELD, heldNote_);
  connect(defaults_, &QPushButton::clicked, this, [this] { OnResetSet(); });
  // The signal activated comes only from a choice by the user. The setCurrentIndex in OnInitDialog
  // therefore does not run OnSelchangePort while the records are still being built.
  connect(m_cbPort, &QComboBox::activated, this, [this] { OnSelchangePort(); });
}

// Parity is left out because its list shows a text while the record holds a code; SelectParity and
// readControls carry it instead.
void CComSettingsPage::DoDataExchange(CDataExchange& dx) {
  CPropertyPageEx::DoDataExchange(dx);
  // An exact match only: the framework's prefix match would show "CRLF" for "CR".
  DDX_CBStringExact(dx, IDC_BAUDRATE, m_settings.m_csBaudrate);
  DDX_CBStringExact(dx, IDC_DATABITS, m_settings.m_csDatabits);
  DDX_CBStringExact(dx, IDC_ENDMARK, m_settings.m_csEndmark);
  DDX_CBStringExact(dx, IDC_STOPBITS, m_settings.m_csStopbits);
}

std::vector<std::string> CComSettingsPage::knownPorts() const {
  const std::vector<PortEntry>* probed = nullptr;
  EnumeratePorts(&probed, m_bRefreshPorts);
  std::vector<std::string> names;
  for (const PortEntry& entry : *probed) names.push_back(entry.name);
  // The probe leaves out ports another program holds; they keep their slot all the same.
  for (const platform::serial::PortInfo& port : platform::serial::listPorts())
    if (std::find(names.begin(), names.end(), port.name) == names.end()) names.push_back(port.name);
  return names;
}

// Inserts before the first name that sorts after the new one: with COM4 in the list, COM3 goes to
// row 0. The row reached once all ports are in fixes the slot number.
void CComSettingsPage::addSortedPort(const std::string& name) {
  int position = 0;
  while (position < m_cbPort->count() &&
         platform::text::compareNoCase(platform::text::toGbk(m_cbPort->itemText(position)), name) <= 0)
    ++position;
  m_cbPort->insertItem(position, platform::text::fromGbk(name));
}

bool CComSettingsPage::fillValueLists() {
  // All five lists are read before any control is filled, so a failure leaves the controls as they
  // were. Items are added to what a list holds; a caller that refills must clear first.
  std::vector<std::string> parities, stopBits, baudrates, databits, endmarks;
  if (!CUlmIni::GetParities(kClass, parities) || !CUlmIni::GetStopBits(kClass, stopBits) ||
      !CUlmIni::GetBaudrates(kClass, baudrates) || !CUlmIni::GetDatabits(kClass, databits) ||
      !CUlmIni::GetEndmarks(kClass, endmarks))
    return false;
  for (const std::string& item : parities) {
    // "None_1" is shown as "None" and carries 1 as its data. The cut is at the first underscore,
    // so a shown text must not contain one.
    const std::size_t cut = item.find('_');
    const std::string code = cut == std::string::npos ? std::string() : item.substr(cut + 1);
    m_cbParity->addItem(platform::text::fromGbk(item.substr(0, cut)),
                        static_cast<unsigned>(platform::text::crtAtol(code.c_str())));
  }
  fill(m_cbStopbits, stopBits);
  fill(m_cbBaudrate, baudrates);
  fill(m_cbDatabits, databits);
  fill(m_cbEndmark, endmarks);
  return true;
}

// Current settings of the instrument win, then the class's defaults, then the fixed values.
void CComSettingsPage::startRecord(PortRecord& record) const {
  record.settings = fixedSettings();
  record.stored = !record.instrument.empty() && CUlmIni::GetSettings(record.instrument, record.settings);
  if (!record.stored) {
    // Read into a record of its own, so defaults that are not stored whole do not overwrite what
    // the record has.
    SETTINGS defaults;
    if (CUlmIni::GetDefaultSettings(kClass, defaults)) record.settings = defaults;
  }
  // The state mustStore compares with later; it has to be taken after the last source was read.
  record.loaded = record.settings;
}

bool CComSettingsPage::OnInitDialog() {
  const bool result = CPropertyPageEx::OnInitDialog();
  const std::vector<std::string> ports = knownPorts();
  m_nPorts = static_cast<int>(ports.size());
  if (m_nPorts == 0) {
    CUlmApp::ShowError(kTextNoPorts);
    // The error flag keeps OnOK from storing.
    m_bError = 1;
    return result;
  }
  for (const std::string& name : ports) addSortedPort(name);
  m_arrPorts.assign(ports.size(), PortRecord());
  std::vector<std::string> series;
  CUlmIni::GetMappedSeries(series);
  // GetMappedSeries puts slot n at item n-1, the same position as the record. Ports beyond its 255
  // slots start without an instrument.
  for (std::size_t j = 0; j < m_arrPorts.size(); ++j) {
    m_arrPorts[j].slot = static_cast<int>(j) + 1;
    m_arrPorts[j].instrument = j < series.size() ? series[j] : std::string();
  }

  std::vector<std::string> classes;
  if (!CUlmIni::GetInstalledClasses(classes) || classes.empty()) {
    m_cbPort->setEnabled(false);
    showPlainLibraryMessage(kTextNoClasses);
    return result;
  }

  unsigned selected = 0;
  // Slots count from 1, so a stored 0 is treated like no selection: the first port is taken and
  // given the class.
  if (!CUlmIni::GetSelectedPort(selected) || selected < 1) {
    m_nPort = 1;
    m_arrPorts[0].instrument = kClass;
  } else if (selected > static_cast<unsigned>(m_nPorts)) {
    std::string text;
    {
      const LibraryResources resources;
      text = platform::text::crtFormat(libraryText(kTextInvalidSelection).c_str(), static_cast<int>(selected));
    }
    CUlmApp::ShowError(text.c_str());
    // With 3 ports and a stored 5 the page falls back to slot 1; the file keeps 5 until the page
    // is stored.
    m_nPort = 1;
  } else {
    m_nPort = static_cast<int>(selected);
  }
  m_cbPort->setCurrentIndex(m_nPort - 1);

  // Has to follow the choice of the port, which may have set the instrument of the first record;
  // startRecord reads settings by that instrument.
  for (PortRecord& record : m_arrPorts) startRecord(record);
  m_settings = fixedSettings();

  if (!fillValueLists()) {
    CUlmApp::ShowError(kTextSettingsCorrupted);
    m_bError = 1;
    return result;
  }
  PortRecord& current = m_arrPorts[m_nPort - 1];
  current.shown = true;
  m_settings = current.settings;
  showSettings();
  // Comes after the lists are filled, because an empty list is kept disabled.
  CheckPortState(m_nPort - 1);
  return result;
}

void CComSettingsPage::SelectParity() {
  if (!m_cbParity || m_cbParity->count() == 0) return;
  // A code the class does not list shows the first row, and the next readControls takes over that
  // row's code.
  const int found = m_cbParity->findData(static_cast<unsigned>(m_settings.m_byParity));
  m_cbParity->setCurrentIndex(found >= 0 ? found : 0);
}

void CComSettingsPage::showSettings() {
  SelectParity();
  UpdateData(false);
}

void CComSettingsPage::readControls() {
  UpdateData(true);
  // With no row chosen the parity in m_settings stays as it was.
  if (m_cbParity && m_cbParity->currentIndex() >= 0)
    m_settings.m_byParity = static_cast<std::uint8_t>(m_cbParity->currentData().toUInt());
}

void CComSettingsPage::CheckPortState(int position) {
  if (!m_cbPort) return;
  const std::string name = platform::text::toGbk(m_cbPort->itemText(position));
  const bool held = position >= 0 && position < m_cbPort->count() && CSerialPortUtil::IsOpen(name.c_str());
  heldNote_->setVisible(held);
  // Runs for free ports as well, so moving from a held port to a free one makes the lists usable
  // again.
  for (QComboBox* list : {m_cbBaudrate.data(), m_cbParity.data(), m_cbDatabits.data(), m_cbEndmark.data(),
                          m_cbStopbits.data()})
    list->setEnabled(!held && m_nMode == 0 && list->count() > 0);
  defaults_->setEnabled(!held && m_nMode == 0);
}

void CComSettingsPage::OnSelchangePort() {
  if (m_nPort <= 0) return;
  // The controls still show the port being left. They must be read before m_nPort moves, or its
  // values would go into the record of the new port.
  readControls();
  if (m_cbPort->currentIndex() >= 0) {
    m_arrPorts[m_nPort - 1].settings = m_settings;
    m_nPort = m_cbPort->currentIndex() + 1;
  }
  OnSelchangeInstrument();
  // OnSelchangeInstrument can leave the class's settings in m_settings and the controls. The
  // port's own record now replaces them, so edits made earlier on this port come back.
  PortRecord& current = m_arrPorts[m_nPort - 1];
  current.shown = true;
  m_settings = current.settings;
  showSettings();
}

void CComSettingsPage::OnSelchangeInstrument() {
  if (m_nPort <= 0) return;
  // fillValueLists only adds, so without this each change of port would repeat all the items.
  for (QComboBox* list : {m_cbParity.data(), m_cbStopbits.data(), m_cbBaudrate.data(), m_cbDatabits.data(),
                          m_cbEndmark.data()})
    list->clear();
  if (!fillValueLists()) return;
  PortRecord& record = m_arrPorts[m_nPort - 1];
  if (record.instrument != kClass) {
    // The port now carries the class: it starts from the class's own settings.
    record.instrument = kClass;
    // Also renews the stored and loaded fields, which belonged to the previous instrument.
    startRecord(record);
  }
  SETTINGS settings;
  if (!CUlmIni::GetPortSettings(kClass, settings)) return;
  m_settings = settings;
  CheckPortState(m_cbPort->currentIndex());
  showSettings();
}

void CComSettingsPage::OnResetSet() {
  // A separate record, so a failed read leaves the values on the page alone.
  SETTINGS defaults;
  if (!CUlmIni::GetDefaultSettings(kClass, defaults)) {
    CUlmApp::ShowError(kTextNoDefaults);
    m_bError = 1;
    return;
  }
  // Changes only what is shown; the record gets the values when the port is left or OK is pressed.
  m_settings = defaults;
  showSettings();
}

// A port the user never looked at is not stored. One that was shown is stored if its values differ
// from those loaded, or if the instrument had no complete settings yet, even when nothing was
// edited.
bool CComSettingsPage::mustStore(const PortRecord& record) const {
  if (record.instrument.empty() || !record.shown || record.settings.m_byParity == 0) return false;
  return !record.stored || !sameSettings(record.settings, record.loaded);
}

// Needs m_nPort of at least 1, which OnOK checks. The first failed write ends it.
bool CComSettingsPage::storePage() {
  if (!CUlmIni::SelectPort(static_cast<unsigned>(m_nPort))) return false;
  const PortRecord& current = m_arrPorts[m_nPort - 1];
  bool currentInstrumentWritten = false;
  for (std::size_t i = 0; i < m_arrPorts.size(); ++i) {
    const PortRecord& record = m_arrPorts[i];
    const unsigned slot = static_cast<unsigned>(i) + 1;
    // Instrument and port name are written for every slot, shown or not; only the serial settings
    // depend on mustStore.
    if (!CUlmIni::StorePortInstrument(slot, record.instrument)) return false;
    const std::string portName = platform::text::toGbk(m_cbPort->itemText(static_cast<int>(i)));
    if (!CUlmIni::setProfileString(CUlmIni::COM_SECTION, kPortNameKey + platform::text::crtFormat("%u", slot), portName))
      return false;
    if (mustStore(record)) {
      if (!CUlmIni::StoreSettings(record.instrument, record.settings)) return false;
      // Settings are kept per instrument, so ports sharing one write the same section. If ports 1
      // and 3 both carry the class and port 1 is current, the loop writes 1, then 3, and the call
      // after it writes 1 again.
      if (record.instrument == current.instrument) currentInstrumentWritten = true;
    }
  }
  // The port shown has the last word over other ports of the same instrument.
  if (currentInstrumentWritten && current.settings.m_byParity != 0)
    return CUlmIni::StoreSettings(current.instrument, current.settings);
  return true;
}

void CComSettingsPage::OnOK() {
  // After an error or without a port nothing is stored, but OK still goes on to the base class.
  if (!m_bError && m_nPort > 0) {
    // The last edits exist only in the controls until now, since OnSelchangePort saves a port only
    // when it is left.
    readControls();
    m_arrPorts[m_nPort - 1].settings = m_settings;
    m_arrPorts[m_nPort - 1].shown = true;
    // When storing fails the base class's OnOK is not run.
    if (!storePage()) return;
  }
  CPropertyPageEx::OnOK();
}
