/*
 * Manages serial ports and their instrument drivers in a pane, and carries out drops between
 * instrument and PC. A port runs through InsertPortNode, AttachPortDevice and OpenPortDriver,
 * ending with a driver in m_drivers or with a state in m_portStates that says why not. While
 * m_deferredOpen is set, drivers are made but not opened; RefreshDevices ends that and later
 * brings nodes, drivers and states back in step. Drivers may post messages from any thread; these
 * are queued to OnDriverMessage, which handles them, hands them to the port's driver or forwards
 * them to the main window.
 */
#include "data-exchange/application/program/VexaView.h"

#include "data-exchange/application/dialogs/ProgressDialogs.h"
#include "data-exchange/application/explorer/DriveListing.h"
#include "data-exchange/application/explorer/ExplorerImages.h"
#include "data-exchange/application/explorer/WaitCursor.h"
#include "data-exchange/application/fileutil/FileTree.h"
#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/application/startup/PortList.h"
#include "data-exchange/application/stateframe/StateFrame.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "data-exchange/drivers/OstraE.h"
#include "platform/prompt/Prompt.h"
#include "platform/serial/PortName.h"
#include "platform/serial/Probe.h"
#include "platform/text/Gbk.h"
#include "settings/UlmIni.h"

#include <QPointer>
#include <QThread>
#include <QTreeWidget>

#include <algorithm>
#include <mutex>

namespace tid = drivers::tid;
using drivers::TreeItemData;

namespace {

// A port node starts with the first value and gets the second when a placeholder text replaces its
// children. The two differ in one bit, 16.
constexpr TreeItemData kPortNodeValue = 1040;
constexpr TreeItemData kDetachedPortValue = 1024;

// The settings store fills the global SETTINGS, a different type from the drivers' own, so the
// fields are copied one by one. A field added to either type needs a line here.
drivers::SETTINGS portSettings(const std::string& instrument) {
  // Its current settings, else its class's defaults, so that its port never opens at an empty
  // baud rate; else the record's own.
  ::SETTINGS stored;
  CUlmIni::GetPortSettings(instrument, stored);
  drivers::SETTINGS settings;
  settings.parity = stored.m_byParity;
  settings.endMark = stored.m_csEndmark;
  settings.dataBits = stored.m_csDatabits;
  settings.baudRate = stored.m_csBaudrate;
  settings.stopBits = stored.m_csStopbits;
  return settings;
}

}  // namespace

// The drivers' messages, handed from any thread to the view on the GUI thread.
class CVEXAView::Messages : public drivers::MessageSink {
 public:
  explicit Messages(CVEXAView* view) : view_(view) {}
  void post(const drivers::DriverMessage& message) override {
    // The message is copied into the lambda, since the poster's object may be gone when it runs.
    // The queued call is made even from the GUI thread, so a handler never runs inside the driver
    // call that posted. Qt drops calls still pending when the view is destroyed.
    QMetaObject::invokeMethod(view_, [view = view_, message] { view->OnDriverMessage(message); },
                              Qt::QueuedConnection);
  }

 private:
  CVEXAView* view_;
};

CVEXAView::CVEXAView(int flags, QWidget* parent)
    : CDriveViewEx(flags, parent), m_messages(std::make_unique<Messages>(this)) {
  ReadPortList(false);
  RegisterViewCommands();
}

// Drivers must go here and not with the members: m_messages is declared after m_drivers and so is
// destroyed first, which would leave live drivers with a dangling message sink.
CVEXAView::~CVEXAView() { CloseDrivers(); }

void CVEXAView::CloseDrivers() {
  for (auto& [port, entry] : m_drivers)
    if (entry) entry->driver()->Close();
  m_drivers.clear();
}

// Replaces m_portNames as a whole and passes the names on to the explorer pane. Without a list the
// names end up empty. A caller that needs the former names must copy them first, as RefreshDevices
// does.
void CVEXAView::ReadPortList(bool refresh) {
  std::vector<ComPortEntry>* list = nullptr;
  EnumerateComPorts(&list, refresh);
  m_portNames.clear();
  if (list != nullptr)
    for (const ComPortEntry& entry : *list) m_portNames.push_back(entry.name);
  SetPortList(m_portNames);
}

// The driver returned may not be open yet, since a deferred attach stores it unopened. The pointer
// is valid until the entry is erased by CloseDriver, CloseDrivers or RefreshDevices.
drivers::COstra* CVEXAView::DriverOf(const std::string& port) const {
  const auto it = m_drivers.find(port);
  return it == m_drivers.end() || !it->second ? nullptr : it->second->driver();
}

bool CVEXAView::AnyDriverBusy() const {
  for (const auto& [port, entry] : m_drivers)
    if (entry && entry->driver()->IsBusy()) return true;
  return false;
}

// Stops at the first driver that ran a job, so one call does at most one. The map orders names as
// text, so "COM10" is asked before "COM2".
bool CVEXAView::ProcessPendingJobs() {
  for (auto& [port, entry] : m_drivers)
    if (entry && entry->driver()->ProcessNextJob()) return true;
  return false;
}

// ---- drivers' messages ----

void CVEXAView::OnDriverMessage(const drivers::DriverMessage& message) {
  // The message was queued, so its driver may have been closed meanwhile; entry is then null and
  // the parts that need it are skipped.
  const auto it = m_drivers.find(message.port);
  PortDriver* entry = it == m_drivers.end() ? nullptr : it->second.get();
  switch (message.id) {
    case drivers::WM_TRANSFER_ACTIVATE:
    case drivers::WM_SEND_ACTIVATE:
    case drivers::WM_DELETE_ACTIVATE:
      // The worker's end is noted first; the break then lets the message go on to the main window.
      // The drive messages below return instead and stay in this view.
      if (entry != nullptr) entry->workerEnded();
      break;
    case drivers::WM_DRIVE_BUSY:
      MarkDriveBusy(static_cast<int>(message.wParam));
      return;
    case drivers::WM_DRIVE_DONE:
      DriveDone(static_cast<int>(message.wParam));
      return;
    default:
      // Messages not addressed to the main window go to the port's own entry, and are dropped if
      // that is gone. The others fall through to the frame's handler.
      if (message.to != drivers::MessageTarget::MainFrame) {
        if (entry != nullptr) entry->dispatch(message);
        return;
      }
      break;
  }
  if (m_frameMessages) m_frameMessages(message);
}

// ---- port nodes ----

CDriveViewEx::Node CVEXAView::FindChildByText(Node first, const std::string& text, int length) const {
  // Searches the siblings from first onward, without descending. A node without a parent is at the
  // top level, where the tree itself supplies count and index.
  if (first == nullptr) return nullptr;
  QTreeWidgetItem* parent = first->parent();
  const int count = parent != nullptr ? parent->childCount() : Tree()->topLevelItemCount();
  const int start = parent != nullptr ? parent->indexOfChild(first) : Tree()->indexOfTopLevelItem(first);
  // Cuts both sides to the same length before comparing: with length 4, "COM3: Model 7" becomes
  // "COM3" and matches the port. Length 0 compares whole names.
  const auto head = [length](const std::string& s) { return length > 0 ? s.substr(0, static_cast<std::size_t>(length)) : s; };
  const std::string wanted = platform::text::asciiUpper(head(text));
  for (int i = start; i < count; ++i) {
    Node node = parent != nullptr ? parent->child(i) : Tree()->topLevelItem(i);
    if (platform::text::asciiUpper(head(NodeName(node))) == wanted) return node;
  }
  return nullptr;
}

CDriveViewEx::Node CVEXAView::FindPortNode(const std::string& port) const {
  // The port's node is labelled with the port's name, or once its instrument is open with
  // the name, ": " and the instrument ("COM3: Model 7"); "COM30" is no node of "COM3".
  const int length = static_cast<int>(port.size());
  for (int i = 0; i < Tree()->topLevelItemCount(); ++i) {
    Node node = FindChildByText(Tree()->topLevelItem(i), port, length);
    if (node == nullptr) return nullptr;
    const std::string name = NodeName(node);
    // The prefix matched, so the name is at least as long as the port. For "COM3", the node
    // "COM30" has '0' at index 4 and is rejected.
    if (name.size() == port.size() || name[port.size()] == ':') return node;
    // Continues from the rejected node; the loop's increment then moves past it, so the same node
    // is not found again.
    i = Tree()->indexOfTopLevelItem(node);
  }
  return nullptr;
}

// Replaces whatever the node held with a single placeholder. The node itself stays, so the port
// can be tried again.
void CVEXAView::ShowNotDetected(Node node) {
  DeleteChildren(node);
  InsertTextNode(node, drivers::textUtf8(413), explorer::kImageNoCard);
  SetNodeData(node, kDetachedPortValue);
}

// A null result has several causes, told apart by the flags: noInstrument, noDriver, or neither
// when the port did not open or the instrument's tree could not be read. With open false the
// driver is returned unopened and the node is left alone.
std::unique_ptr<PortDriver> CVEXAView::OpenPortDriver(const std::string& port, Node node, bool open, bool* noDriver,
                                                      bool* noInstrument) {
  *noDriver = *noInstrument = false;
  // Used both ways: the port's name goes in and the instrument assigned to it comes out.
  std::string instrument = port;
  if (!CUlmIni::GetInstrument(1, instrument) || instrument.empty()) {
    *noInstrument = true;
    return nullptr;
  }
  std::unique_ptr<PortDriver> entry = PortDriver::Make(instrument, m_mainWindow != nullptr ? m_mainWindow : window(),
                                                       m_messages.get(), m_transferDialogs);
  if (!entry) {
    *noDriver = true;
    return nullptr;
  }
  entry->driver()->setInstrumentName(instrument);
  drivers::SETTINGS settings = portSettings(instrument);
  if (!open) return entry;
  if (!entry->driver()->Open(port, settings)) return nullptr;
  // The old children go only after the port has opened, so a failed open leaves the node as it was
  // for the caller to deal with.
  DeleteChildren(node);
  if (!entry->driver()->InsertTree(this, HandleOf(node))) {
    entry->driver()->Close();
    return nullptr;
  }
  return entry;
}

// Returns 0 only when no driver exists for the instrument; a missing instrument or one that did
// not answer still gives 1, with a placeholder under the node. InsertPortNode counts the non-zero
// results.
int CVEXAView::AttachPortDevice(Node node) {
  const std::string port = NodeName(node);
  bool noDriver = false;
  bool noInstrument = false;
  std::unique_ptr<PortDriver> entry = OpenPortDriver(port, node, !m_deferredOpen, &noDriver, &noInstrument);
  if (noInstrument) {
    DeleteChildren(node);
    InsertTextNode(node, drivers::textUtf8(285), explorer::kImageNoCard);
    SetNodeData(node, kDetachedPortValue);
    m_portStates[port] = 2;
    return 1;
  }
  if (noDriver) {
    m_portStates[port] = 3;
    return 0;
  }
  // Success writes no state, so an earlier 1 may remain for the port. RefreshDevices therefore
  // checks HasDriverEntry before it acts on that state.
  if (entry && !m_deferredOpen) {
    m_drivers[port] = std::move(entry);
    return 1;
  }
  if (entry) m_drivers[port] = std::move(entry);  // deferred: made, opened later
  ShowNotDetected(node);
  m_portStates[port] = 1;
  return 1;
}

bool CVEXAView::InsertPortNode(const std::string& port, int mode) {
  // Must come before the probe: the port's driver may hold it open, and a second open of a serial
  // port would fail and remove a working node.
  if (m_drivers.count(port) != 0) return true;
  if (!platform::serial::canOpen(port)) {
    m_portStates[port] = 0;
    if (Node node = FindPortNode(port)) RemoveNode(node);
    return false;
  }
  Node node = FindPortNode(port);
  if (node == nullptr) {
    node = InsertTextNode(nullptr, port, explorer::kImagePort);
    node->setFlags(node->flags() | Qt::ItemIsDragEnabled);
    PlaceAmongTopLevelNodes(node);
    SetNodeData(node, kPortNodeValue);
  }
  // A negative mode only makes the node; zero or more also attaches the instrument.
  if (mode >= 0 && AttachPortDevice(node)) ++m_attachedCount;
  return true;
}

void CVEXAView::PlaceAmongTopLevelNodes(Node node) {
  // The top level reads in name order (drives, then ports). Only the new node moves: sorting
  // the tree would sort every open instrument's nodes too, out of the order its driver gave
  // them (Codelists, Jobs, Formats).
  QTreeWidget* tree = Tree();
  // Taken out first, so that the node is not compared with itself and the index found below is
  // right for the insertion. The comparison is by text, which puts "COM10" before "COM2".
  tree->takeTopLevelItem(tree->indexOfTopLevelItem(node));
  int at = 0;
  while (at < tree->topLevelItemCount() && tree->topLevelItem(at)->text(0) < node->text(0)) ++at;
  tree->insertTopLevelItem(at, node);
}

int CVEXAView::RunStateWindow(bool cardDrive) {
  CStateFrame frame(m_mainWindow != nullptr ? m_mainWindow : window(), m_portNames);
  frame.SetPortStates(m_portStates);
  if (cardDrive)
    frame.SetMemoryCardInfo(QString::fromStdString(drivers::textUtf8(396)),
                            QString::fromStdString(drivers::textUtf8(398)));
  return frame.DoModal();
}

int CVEXAView::PopulateTree() {
  explorer::WaitCursor wait;
  int count = CDriveViewEx::PopulateTree();
  // The state window is shown only when no port was attached and there is no memory card with a
  // medium in it, that is, when the pane has nothing to work with.
  if ((GetFlags() & DV_PORTS) != 0 && m_attachedCount == 0) {
    bool medium = false;
    const bool card = FindMemoryCard(medium);
    if (!card || !medium) {
      if (RunStateWindow(card) == 1) {
        // Drivers and nodes are removed before the retry, because InsertPortNode returns at once
        // for a port that still has an entry.
        CloseDrivers();
        for (const std::string& port : m_portNames)
          if (Node node = FindPortNode(port)) RemoveNode(node);
        for (const std::string& port : m_portNames)
          if (InsertPortNode(port, 1)) ++count;
      }
    }
  }
  SelectDrive("C:\\");
  return count;
}

// Erasing the entry destroys its driver, so a pointer obtained from DriverOf must not be used
// after this call.
void CVEXAView::CloseDriver(const std::string& port) {
  const auto it = m_drivers.find(port);
  if (it == m_drivers.end()) return;
  if (it->second) it->second->driver()->Close();
  m_drivers.erase(it);
}

// Type 1 refreshes the tree of each open port listed, 0 and 3 only the selected port's, and 2
// closes the drivers and builds the ports anew. Type 3 also limits the inserting below to the
// selected port. A port of 1 or more restricts the work to that COM number.
int CVEXAView::RefreshDevices(int type, int clear, int port) {
  // Done before any port is inserted, so that this pass already opens the drivers it makes.
  if (clear) m_deferredOpen = false;
  explorer::WaitCursor wait;
  // A port that has gone since the last look is refreshed too: its node goes, state 0.
  std::vector<std::string> known = m_portNames;
  ReadPortList(true);
  // Joins old and new names: with COM1 and COM3 before and COM3 and COM4 now, known holds COM1,
  // COM3 and COM4. InsertPortNode then finds that COM1 cannot be opened and removes its node.
  for (const std::string& name : m_portNames)
    if (std::find(known.begin(), known.end(), name) == known.end()) known.push_back(name);
  std::map<std::string, bool> handled;
  for (const explorer::LogicalDrive& drive : explorer::logicalDrives()) RefreshDrive(drive.letter - 'A');
  int count = 0;
  if ((GetFlags() & DV_PORTS) != 0) {
    std::string selected;
    if (Node node = Tree()->currentItem(); node != nullptr && (GetNodeData(node) & drivers::TID_INSTRUMENT) != 0)
      selected = GetPortName(GetItemPath(node));
    std::vector<std::string> ports = known;
    // Shorter names first gives number order: COM2 before COM10.
    std::sort(ports.begin(), ports.end(), [](const std::string& a, const std::string& b) {
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    if (port >= 1) ports = {"COM" + std::to_string(port)};
    for (const std::string& name : ports) {
      drivers::COstra* driver = DriverOf(name);
      if (driver == nullptr) {
        if (type == 2 && port < 1)
          if (Node node = FindPortNode(name)) RemoveNode(node);
        // Clears an entry without a driver too; left in the map, it would make InsertPortNode
        // return without attaching.
        if (type == 2) m_drivers.erase(name);
        continue;
      }
      if (type == 1 || ((type == 0 || type == 3) && name == selected)) {
        // A driver whose tree cannot be refreshed is closed and its node marked. Noting it in
        // handled keeps the loop below from attaching the silent instrument again in the same
        // pass.
        if (!driver->RefreshTree(0, 1)) {
          CloseDriver(name);
          if (Node node = FindPortNode(name)) {
            ShowNotDetected(node);
            handled[name] = true;
          }
        }
      } else if (type == 2) {
        CloseDriver(name);
        // When a single port is rebuilt its node is kept, and InsertPortNode finds and reuses it.
        if (port < 1)
          if (Node node = FindPortNode(name)) RemoveNode(node);
      }
    }
    for (const std::string& name : ports) {
      if (handled[name] || (type == 3 && name != selected)) continue;
      if (InsertPortNode(name, type)) ++count;
    }
    // A port whose instrument did not answer at its expansion or at Update (one silent reply
    // is enough) is tried again at its next expansion, not only at the next Update.
    if (!m_deferredOpen)
      for (const std::string& name : ports) {
        const auto state = m_portStates.find(name);
        // Only state 1, not attached, is asked for again; ports that are gone or lack an
        // instrument or a driver are not.
        if (!HasDriverEntry(name) && state != m_portStates.end() && state->second == 1)
          RequestPortRefresh(static_cast<int>(platform::serial::comNumber(name)));
      }
  }
  Tree()->viewport()->update();
  return count;
}

// ---- instrument operations ----

int CVEXAView::RenameDeviceItem(const std::string& path, const std::string& newName, Node node) {
  drivers::COstra* driver = DriverOf(GetPortName(path));
  if (driver == nullptr) return 0;
  // The driver's result is not looked at: 1 says that the request was handed over, not that the
  // item was renamed. DeleteDeviceItem works the same way.
  driver->Rename(path, newName, HandleOf(node));
  return 1;
}

int CVEXAView::DeleteDeviceItem(Node node) {
  const std::string path = GetItemPath(node);
  drivers::COstra* driver = DriverOf(GetPortName(path));
  if (driver == nullptr) return 0;
  driver->Delete(path, HandleOf(node));
  return 1;
}

void CVEXAView::CreateDeviceFolder(Node parent) {
  // An instrument path is engine text: the new folder's name too.
  const std::string base = fileutil::PathWithBackslash(GetItemPath(parent)) + drivers::text(377);
  drivers::COstra* driver = DriverOf(GetPortName(base));
  if (driver == nullptr) return;
  std::string name = base;
  bool made = driver->CreateFolder(name, HandleOf(parent)) != 0;
  // Tries the plain name first, then the numbers 2 to 99 appended to it, until the driver accepts
  // one.
  for (int n = 2; !made && n <= 99; ++n) {
    name = base + std::to_string(n);
    made = driver->CreateFolder(name, HandleOf(parent)) != 0;
  }
  const std::string folder = fileutil::PathFileName(name);
  for (int i = 0; i < parent->childCount(); ++i) {
    if (!platform::text::equalsNoCase(NodeName(parent->child(i)), folder)) continue;
    // The parent is opened first, so that the new folder is visible when its label goes into
    // editing.
    ExpandItem(parent, 2);
    Tree()->setCurrentItem(parent->child(i));
    EditLabel(parent->child(i));
    return;
  }
}

int CVEXAView::GetDropEffect(CDriveViewEx* source, Node dragged, Node target) {
  if (dragged == nullptr || target == nullptr || source == this || source == nullptr) return 0;
  const TreeItemData targetData = GetNodeData(target);
  const TreeItemData sourceData = source->GetNodeData(dragged);
  // An instrument whose entry has no driver takes no drop. Otherwise the node values of both sides
  // decide.
  if ((targetData & drivers::TID_INSTRUMENT) != 0) {
    const std::string port = GetPortName(GetItemPath(target));
    if (HasDriverEntry(port) && DriverOf(port) == nullptr) return 0;
  }
  return drivers::dropEffect(sourceData, targetData);
}

void CVEXAView::DropItem(CDriveViewEx* source, Node dragged, Node target, int effect) {
  if (source == nullptr || dragged == nullptr || target == nullptr) return;
  const TreeItemData sourceData = source->GetNodeData(dragged);
  const TreeItemData targetData = GetNodeData(target);
  // A PC node goes by the Windows path only where that path leads back to its own entry; one
  // it cannot carry is refused with the box that names it.
  const std::optional<std::string> carriedSource = source->CarriedPath(dragged);
  if (!carriedSource) return;
  const std::optional<std::string> carriedTarget = CarriedPath(target);
  if (!carriedTarget) return;
  const std::string& sourcePath = *carriedSource;
  const std::string& targetPath = *carriedTarget;
  auto transfer = [&](drivers::COstra* driver, drivers::TreeItem item) {
    if (driver == nullptr) return;
    // Set before the call, so that the driver already counts as busy while Transfer runs, and
    // taken back here only if Transfer returns zero.
    driver->SetBusy(1);
    if (!driver->Transfer(sourcePath, static_cast<int>(sourceData), targetPath, static_cast<int>(targetData), item,
                          effect))
      driver->SetBusy(0);
  };
  // An instrument as source is tested first, and its driver lives in the source pane. The cast is
  // needed because DriverOf belongs to this class and not to the explorer pane.
  if ((sourceData & drivers::TID_INSTRUMENT) != 0) {
    auto* sourceView = dynamic_cast<CVEXAView*>(source);
    if (sourceView != nullptr) transfer(sourceView->DriverOf(GetPortName(sourcePath)), source->HandleOf(dragged));
    return;
  }
  if ((targetData & drivers::TID_INSTRUMENT) != 0) {
    transfer(DriverOf(GetPortName(targetPath)), HandleOf(target));
    return;
  }
  // Both sides are on the PC here. The target must be a folder or a root and also be marked as a
  // drop target, otherwise nothing happens.
  if ((targetData & (drivers::TID_FOLDER | drivers::TID_ROOT)) != 0 && (targetData & drivers::TID_DROP_TARGET) != 0) {
    if ((sourceData & drivers::TID_FOLDER) != 0)
      StartFolderCopy(sourcePath, targetPath, effect);
    else
      StartFileCopy(sourcePath, targetPath, effect);
  }
}

// Works like a drop on the other pane's current item, with effect 1 for a move; OnCopy passes 2.
// Missing selections are caught in DropItem.
void CVEXAView::OnMove() {
  auto* next = dynamic_cast<CVEXAView*>(GetNextView());
  if (next != nullptr && next != this) next->DropItem(this, Tree()->currentItem(), next->Tree()->currentItem(), 1);
}

void CVEXAView::OnCopy() {
  auto* next = dynamic_cast<CVEXAView*>(GetNextView());
  if (next != nullptr && next != this) next->DropItem(this, Tree()->currentItem(), next->Tree()->currentItem(), 2);
}
