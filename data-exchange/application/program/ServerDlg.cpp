#include "data-exchange/application/program/ServerDlg.h"

#include "data-exchange/application/program/PortSettingsSheet.h"

#include "data-exchange/application/explorer/WaitCursor.h"
#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/application/startup/CommandLine.h"
#include "data-exchange/application/startup/PortList.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "data-exchange/drivers/OstraAnew.h"
#include "data-exchange/drivers/OstraAold.h"
#include "data-exchange/drivers/TreeItemData.h"
#include "platform/ui/MessageBoxType.h"
#include "settings/UlmIni.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

constexpr int kPollMs = 20;

int portNumberOf(const std::string& path) {
  if (path.size() < 4) return 0;
  return std::atoi(path.substr(3, 3).c_str());
}

}  // namespace

// ---- the tree ----

CVEXAViewServer::CVEXAViewServer(QWidget* parent)
    : CVEXAView(DV_PORTS | DV_FILES | DV_MEMORY_CARDS | DV_PORTS_FIRST, parent) {
  SetDragEnabled(false);
  OnCommand(ID_MOVE, [] {});
  OnCommand(ID_COPY, [] {});
  OnUpdateCommand(ID_MOVE, [](platform::ui::CmdUI& ui) { ui.Enable(false); });
  OnUpdateCommand(ID_COPY, [](platform::ui::CmdUI& ui) { ui.Enable(false); });
}

int CVEXAViewServer::AttachPortDevice(Node node) {
  ShowNotDetected(node);
  m_portStates[NodeName(node)] = 1;
  return 0;
}

int CVEXAViewServer::PopulateTree() { return CDriveViewEx::PopulateTree(); }

void CVEXAViewServer::BeforeItemExpanding(Node node, bool expanding) {
  if (!expanding || node == nullptr) return;
  if (PortRefreshPending(portNumberOf(GetItemPath(node)))) BindDevice(node);
}

bool CVEXAViewServer::BindDevice(Node node) {
  if (node == nullptr) return false;
  const std::string path = GetItemPath(node);
  const std::string port = GetPortName(path);
  if (!IsRootItem(node) || IsDrivePath(path) || port.empty()) return true;
  if (HasDriverEntry(port)) {
    drivers::COstra* driver = DriverOf(port);
    if (driver == nullptr) return false;
    DeleteChildren(node);
    driver->InsertTree(this, HandleOf(node));
    return true;
  }
  bool noDriver = false;
  bool noInstrument = false;
  std::unique_ptr<PortDriver> entry = OpenPortDriver(port, node, true, &noDriver, &noInstrument);
  if (noDriver) m_portStates[port] = 3;
  if (!entry) return true;
  m_drivers[port] = std::move(entry);
  ClearPortRefresh(portNumberOf(path));
  return true;
}

std::string CVEXAViewServer::GetSelectedPath() const {
  explorer::WaitCursor wait;
  Node node = Tree()->currentItem();
  return node == nullptr ? std::string() : GetItemPath(node);
}

drivers::COstra* CVEXAViewServer::FindDriver(const std::string& path) const {
  if (path.empty() || IsDrivePath(path)) return nullptr;
  return DriverOf(GetPortName(path));
}

drivers::TreeItemData CVEXAViewServer::GetSelectedItemData() const {
  Node node = Tree()->currentItem();
  return node == nullptr ? 0 : GetNodeData(node);
}

bool CVEXAViewServer::CanImport(int) const {
  const std::string path = GetSelectedPath();
  std::size_t separator = fileutil::PathFindSeparator(path);
  if (separator == 0) separator = fileutil::PathFindSeparator(path, 1);
  return separator != std::string::npos && FindDriver(path) != nullptr;
}

bool CVEXAViewServer::CanExport(int dataKinds) const {
  const std::string path = GetSelectedPath();
  drivers::COstra* driver = FindDriver(path);
  return driver != nullptr && driver->IsAcceptedFolder(path.c_str(), dataKinds) != 0;
}

int CVEXAViewServer::ReopenDevices(int mode) {
  explorer::WaitCursor wait;
  int count = 0;
  if ((GetFlags() & DV_PORTS) == 0) return 0;
  ReadPortList(true);
  for (const std::string& port : m_portNames) {
    if (DriverOf(port) == nullptr || FindPortNode(port) == nullptr || !FindPortNode(port)->isExpanded()) continue;
    CloseDriver(port);
    RemoveNode(FindPortNode(port));
    InsertPortNode(port, mode);
    // The reopened port binds again with the new settings at this expansion.
    Node node = FindPortNode(port);
    if (node == nullptr) continue;
    BindDevice(node);
    ExpandItem(node, 2);
    ++count;
  }
  Tree()->viewport()->update();
  return count;
}

// ---- the dialog ----

CServerDlg::CServerDlg(const CVEXACommandLineInfo& commandLine, QWidget* parent)
    : CDialogEx(IDD, parent), m_commandLine(commandLine) {}

CServerDlg::~CServerDlg() = default;

QPushButton* CServerDlg::ConfirmButton() const { return OkButton(); }

void CServerDlg::BuildTemplate() {
  auto* layout = new QVBoxLayout(TemplateArea());
  layout->setContentsMargins(0, 0, 0, 0);
  m_view = new CVEXAViewServer(TemplateArea());
  m_view->SetMainWindow(this);
  layout->addWidget(m_view);
  // Wide enough for a job part's node ("Measurement Data: 402 Block") four levels down, and
  // for a screenful of nodes.
  const QFontMetrics metrics(m_view->Tree()->font());
  m_view->setMinimumSize(m_view->Tree()->indentation() * 5 + metrics.horizontalAdvance(QStringLiteral("Measurement Data: 4000 Block")) + 48,
                         metrics.height() * 20);
  SetControl(IDC_TREE, m_view);
  auto* settings = new QPushButton(QStringLiteral("Port Settings"), TemplateArea());
  layout->addWidget(settings);
  SetControl(IDC_PORT_SETTINGS, settings);
  connect(settings, &QPushButton::clicked, this, [this] { OnPortSettings(); });
  connect(m_view->Tree(), &QTreeWidget::currentItemChanged, this, [this] { OnSelectionChanged(); });
}

bool CServerDlg::OnInitDialog() {
  const bool result = CDialogEx::OnInitDialog();
  OkButton()->setText(QStringLiteral("Confirm"));
  CUlmIni::Initialize();
  setWindowTitle(m_commandLine.GetMode() == CVEXACommandLineInfo::kExport
                     ? QString::fromStdString(drivers::textUtf8(61447))
                     : QStringLiteral("Import Data"));
  if (!m_view) return false;
  m_view->OnInitialUpdate();
  OnSelectionChanged();
  return result;
}

void CServerDlg::OnSelectionChanged() {
  if (!m_view || m_waiting) return;
  const int kinds = m_commandLine.GetDataKinds();
  bool enable = false;
  if (m_commandLine.GetMode() == CVEXACommandLineInfo::kImport)
    enable = m_view->CanImport(kinds);
  else if (m_commandLine.GetMode() == CVEXACommandLineInfo::kExport)
    enable = m_view->CanExport(kinds);
  // With no node in the tree Confirm stays on (and does nothing).
  if (m_view->Tree()->topLevelItemCount() == 0) enable = true;
  OkButton()->setEnabled(enable);
}

void CServerDlg::OnOK() {
  if (!m_view || m_waiting) return;
  m_selectedPath = m_view->GetSelectedPath();
  drivers::COstra* driver = m_view->FindDriver(m_selectedPath);
  if (driver == nullptr) return;
  const std::string& file = m_commandLine.FileName();
  std::string source;
  std::string target;
  int sourceData = 0;
  int targetData = 0;
  if (m_commandLine.GetMode() == CVEXACommandLineInfo::kImport) {
    source = m_selectedPath;
    sourceData = static_cast<int>(m_view->GetSelectedItemData());
    // A folder named with its trailing backslash is the folder: the paths made in it never
    // double the separator.
    const bool folder = fileutil::PathEndsInSeparator(file);
    target = folder ? fileutil::PathWithoutBackslash(file) : file;
    targetData = static_cast<int>(folder ? drivers::tid::kNamedFolder : drivers::tid::kNamedFile);
  } else if (m_commandLine.GetMode() == CVEXACommandLineInfo::kExport) {
    source = file;
    sourceData = static_cast<int>(drivers::tid::kNamedFile);
    target = m_selectedPath;
    targetData = static_cast<int>(m_view->GetSelectedItemData());
  } else {
    return;
  }
  const int formatMode = m_commandLine.GetMode() == CVEXACommandLineInfo::kImport ? m_commandLine.GetFormatMode() : 0;
  if (auto* newer = dynamic_cast<drivers::COstraAnew*>(driver))
    newer->SetUnattended(formatMode, m_commandLine.GetFormatName(), 1);
  else if (auto* older = dynamic_cast<drivers::COstraAold*>(driver))
    older->SetUnattended(formatMode, m_commandLine.GetFormatName());
  driver->SetUnattendedCopy(formatMode);
  driver->ExpectOutcome();
  driver->SetBusy(1);
  if (!driver->Transfer(source, sourceData, target, targetData, drivers::kNoItem, 2)) {
    driver->SetBusy(0);
    return;
  }
  const bool everyPartRan = WaitForTransfer(driver);
  // The answer says what happened to the file: a transfer that completed before a Cancel
  // could stop it has replaced the file, and the caller must not read Cancel.
  if (everyPartRan && !driver->IsBusy() && driver->lastAborted() == 0) {
    EndDialog(platform::ui::IDOK);
    return;
  }
  if (m_cancelWhileWaiting) EndDialog(platform::ui::IDCANCEL);
}

bool CServerDlg::WaitForTransfer(drivers::COstra* driver) {
  bool partsDropped = false;
  m_waiting = true;
  OkButton()->setEnabled(false);
  QEventLoop loop;
  QTimer poll;
  // A part has been started: from then on, a failed outcome with no worker running is that
  // part's own.
  bool partStarted = driver->workerRunning();
  // Every pass runs the driver's queued jobs too, so a job's parts and a folder's files go on.
  connect(&poll, &QTimer::timeout, &loop, [&] {
    // The refresh after a part lists the instrument while this loop still runs: the part's
    // outcome is taken once the listing is over.
    if (driver->listing()) return;
    if (m_cancelWhileWaiting) {
      if (driver->pendingJobs() > 0) partsDropped = true;
      driver->RequestCancel();
      if (!driver->workerRunning()) driver->SetBusy(0);
    }
    // A failed part ends the transfer: the parts after it would complete the target
    // without it (measurements appended to the old file, or alone).
    if (partStarted && !driver->workerRunning() && driver->lastAborted() != 0) driver->ClearJobs();
    if (driver->pendingJobs() > 0) partStarted = true;
    m_view->ProcessPendingJobs();
    // The driver's busy flag clears between a job's parts, and a part that fails before
    // its worker starts leaves it set: the transfer has ended when no part is left to run.
    if (driver->pendingJobs() == 0 && !driver->workerRunning()) {
      driver->SetBusy(0);
      loop.quit();
    }
  });
  poll.start(kPollMs);
  loop.exec();
  m_waiting = false;
  OnSelectionChanged();
  return !partsDropped;
}

void CServerDlg::OnCancel() {
  if (m_waiting) {
    // Cancel while the transfer runs stops it; the dialog ends once the worker has ended.
    m_cancelWhileWaiting = true;
    return;
  }
  CDialogEx::OnCancel();
}

void CServerDlg::closeEvent(QCloseEvent* event) {
  if (m_waiting) {
    event->ignore();
    m_cancelWhileWaiting = true;
    return;
  }
  CDialogEx::closeEvent(event);
}

bool CServerDlg::RunPortSettingsSheet() { return ::RunPortSettingsSheet(); }

void CServerDlg::OnPortSettings() {
  if (m_waiting) return;
  if (RunPortSettingsSheet() && m_view) {
    m_view->ReopenDevices(0);
    m_view->Tree()->viewport()->update();
  }
}
