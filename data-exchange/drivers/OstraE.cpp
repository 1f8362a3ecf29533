// COstraE, CRemvoF and COstraEE: the connection to the protocol library, Open and Close,
// building the tree and refreshing it.

#include "data-exchange/drivers/OstraE.h"

#include "data-exchange/application/fileutil/IconCache.h"
#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "data-exchange/drivers/LibraryWaits.h"
#include "maker/lkr106/Statuses.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/Codepage.h"
#include "platform/serial/PortName.h"

#include <chrono>
#include <thread>

namespace drivers {

namespace {

// The drivers of this family that hold the library started, and whether one of them holds
// the process's one connection.
std::atomic<int> g_libraryHolders{0};
// Claimed by compare-and-exchange in OpenConnection and released by CloseConnection, EndProtocol
// or a failed open.
std::atomic<bool> g_connectionOpen{false};

// A failure of the connection's calls, told in the communication error box; a wait the
// user's own Cancel ended is no failure.
void ShowConnectionError(short status) {
  if (!WasAbandoned(status)) ShowProtocolError(305, status);
}

constexpr int kNoCardImage = 8;
constexpr int kImageCallback = -1;

}  // namespace

// These defaults serve a driver that was given no windows: they show nothing and only remember
// whether the init box would be up.
void OstraEWindows::showInit(int, int) { initShown_ = true; }
void OstraEWindows::setInitLine(int, int) {}
bool OstraEWindows::initVisible() { return initShown_; }
void OstraEWindows::hideInit() { initShown_ = false; }
// Runs the work at once on the calling thread.
void OstraEWindows::onWindowThread(const std::function<void()>& work) { work(); }
// Polls every 5 ms without a time limit, so done must become true at some point; the event is not
// used.
void OstraEWindows::waitForListing(const std::function<bool()>& done, platform::process::Event&) {
  while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}
void OstraEWindows::showProgress(int) {}
void OstraEWindows::hideProgress() {}
void OstraEWindows::showDelete(int) {}
void OstraEWindows::hideDelete() {}
int OstraEWindows::fileIcon(const std::string&) { return fileutil::kDocumentImage; }

bool OstraEWindows::locationWarning(int titleId, int questionId, const std::string& source, const std::string& target) {
  // Yes sends the file where the instrument will not look for it; nothing is lost either way.
  TERRAK_QUESTION(kUnexpectedLocation, "Vexa", "245..252", YesNo, Yes, System);
  platform::prompt::Message m;
  m.text = textUtf8(titleId) + "\n" + source + "\n" + target + "\n" + textUtf8(questionId);
  m.icon = platform::prompt::Icon::Warning;
  m.question = &kUnexpectedLocation;
  m.stringId = static_cast<unsigned>(questionId);
  return platform::prompt::show(m) == platform::prompt::Answer::Yes;
}

void ShowProtocolError(int titleId, short status) { COM_ViewError(status, textUtf8(titleId).c_str()); }

void ShowProtocolErrorOn(int titleId, short status, const std::string& libraryPath) {
  platform::prompt::Message m;
  m.text = lkr106::statusText(status) + "\n" + platform::text::gbkToUtf8(libraryPath);
  m.caption = textUtf8(titleId);
  m.icon = platform::prompt::Icon::Error;
  // Going through unsigned short keeps a negative status from being sign-extended: -1 becomes
  // 65535.
  m.stringId = static_cast<unsigned>(static_cast<unsigned short>(status));
  platform::prompt::show(m);
}

// True while at least one driver in the process holds the library, not necessarily this one.
bool COstraE::libraryInitialised() { return g_libraryHolders.load() > 0; }
bool COstraE::connectionOpen() { return g_connectionOpen.load(); }

// windows_ is never null because the built-in defaults step in; settings_ may be null and is
// tested before use.
COstraE::COstraE(DriverHost host, OstraEWindows* windows, InstrumentSettings* settings)
    : COstra(host), windows_(windows != nullptr ? windows : &defaultWindows_), settings_(settings) {}

COstraE::~COstraE() {
  CancelTransfer();
  JoinWorker();
}

int COstraE::SetPort(int port) {
  m_portNumber = port;
  // The library call takes a zero-based port: port 3 is index 2.
  m_portIndex = port - 1;
  return 1;
}

int COstraE::OpenConnection() {
  // The process's one connection held by another driver is said first, whatever this
  // driver's own start of the library.
  if (g_connectionOpen) {
    ShowError(305, 418, 0);
    return 0;
  }
  if (!m_libraryInitialised) return 0;
  bool expected = false;
  // Two drivers may both pass the test above at the same moment; the exchange lets only one of
  // them through.
  if (!g_connectionOpen.compare_exchange_strong(expected, true)) {
    ShowError(305, 418, 0);
    return 0;
  }
  const short status = COM_OpenConnection(m_portIndex, m_baudRate, 0);
  if (status == 0) {
    // Marks the connection as this driver's own, which EndProtocol checks before closing it.
    m_connectionHeld = true;
    return 1;
  }
  // The claim is given back, or no driver could connect after a failed open.
  g_connectionOpen = false;
  if (m_reportErrors) ShowConnectionError(status);
  return 0;
}

// A failed close leaves both flags set, so the connection still counts as open until EndProtocol
// frees it.
int COstraE::CloseConnection() {
  const short status = COM_CloseConnection();
  if (status == 0) {
    m_connectionHeld = false;
    g_connectionOpen = false;
    return 1;
  }
  if (m_reportErrors) ShowConnectionError(status);
  return 0;
}

void COstraE::StartLibrary() {
  // The exchange counts a driver once, however often this is called; EndLibrary mirrors it.
  if (!m_libraryInitialised.exchange(true)) ++g_libraryHolders;
}

void COstraE::EndLibrary() {
  if (!m_libraryInitialised.exchange(false)) return;
  COM_End();
  --g_libraryHolders;
}

int COstraE::EndProtocol() {
  if (m_libraryInitialised) {
    // The process's one connection is closed only when it is this driver's.
    if (m_connectionHeld.exchange(false)) {
      CloseConnection();
      // Cleared even if the close failed, so other drivers are not locked out. The connection is
      // dealt with before the library ends.
      g_connectionOpen = false;
    }
    EndLibrary();
  }
  return 1;
}

// Status 3964 means no card: it clears m_cardPresent but still returns 1, so callers must look at
// both. 3966 passes too, with the card counted as present.
int COstraE::CheckMedium() {
  const short status = FIL_Medium("A:");
  m_cardPresent = status != 3964 ? 1 : 0;
  if (status == 0 || status == 3964 || status == 3966) return 1;
  if (m_reportErrors) ShowConnectionError(status);
  return 0;
}

// On success the connection stays open and the caller has to close it. Only paths on drive A are
// checked, and a missing card alone does not refuse them.
int COstraE::Connect(const std::string& path) {
  if (!CheckCanStart(path)) return 0;
  if (!OpenConnection()) return 0;
  std::string library = path;
  TreePathToInstrumentPath(library);
  if (!library.empty() && library[0] == 'A' && !CheckMedium()) {
    CloseConnection();
    return 0;
  }
  return 1;
}

void COstraE::Close() {
  CancelTransfer();
  // Silences error boxes while the driver is shut down.
  m_reportErrors = 0;
  EndProtocol();
}

// Connects just long enough to learn the instrument's name, with error boxes off. A driver that
// was already started is ended first and set up afresh.
int COstraE::Open(const std::string& portName, SETTINGS& settings) {
  const bool wasInitialised = m_libraryInitialised;
  if (wasInitialised) EndProtocol();
  m_reportErrors = 0;
  windows_->showInit(359, 329);
  if (!COstra::Open(portName, settings)) return 0;
  // At least four characters are needed, "COM" and a digit: "COM3" gives port 3.
  const unsigned number = portName.size() >= 4 ? platform::serial::comNumber(portName) : 0;
  if (number == 0 || portName.compare(0, 3, "COM") != 0) return 0;
  SetPort(static_cast<int>(number));
  m_portName = portName;
  // The position in this table becomes the COM_BAUD_RATE value, "9600" giving 2, so the order must
  // not change.
  static const char* const kBauds[] = {"38400", "19200", "9600", "4800", "2400"};
  int baud = -1;
  for (int i = 0; i < 5; ++i)
    if (settings.baudRate == kBauds[i]) baud = i;
  if (baud < 0) return 0;
  m_baudRate = static_cast<COM_BAUD_RATE>(baud);
  if (g_connectionOpen) return 0;
  if (COM_Init(2) != 0) {
    windows_->hideInit();
    return 0;
  }
  StartLibrary();
  COM_SetTimeOut(3);
  COM_SetConnDlgFlag(0);
  if (!OpenConnection()) {
    if (!wasInitialised) EndLibrary();
    windows_->hideInit();
    return 0;
  }
  COM_UseWindow(nullptr);
  char name[16] = {};
  if (CSV_GetInstrumentName(name) != 0) {
    // An unreadable name does not fail the opening; this name is used instead and the settings
    // check is skipped.
    m_instrumentName = "OstraF";
  } else {
    m_instrumentName = name;
    if (settings_ != nullptr) {
      const std::string configured = settings_->configuredInstrument(portName);
      // Classes are compared, not names, so a differently named instrument of the configured class
      // is accepted.
      if (settings_->findClass(configured) != settings_->findClass(m_instrumentName)) {
        if (wasInitialised) CloseConnection();
        else EndProtocol();
        windows_->hideInit();
        return 0;
      }
    }
  }
  // Later operations open their own connection, so this one is given back and its closing decides
  // the result.
  return CloseConnection();
}

int COstraE::InsertCardNode(DriverTree* tree, TreeItem portNode) {
  if (workerRunning()) {
    ShowError(305, 303, 0);
    return 0;
  }
  m_tree = tree;
  m_cardNode = tree->insertItem(portNode, text(287), kImageCallback);
  tree->setItemData(m_cardNode, tid::kMemoryCard);
  return 1;
}

int COstraE::InsertTree(DriverTree* tree, TreeItem portNode) {
  if (!InsertCardNode(tree, portNode)) return 0;
  // The result is ignored: the nodes stay even if the card could not be read. Error boxes are
  // enabled only after this first fill.
  RefreshTree(0, 1);
  tree->setItemText(portNode, GetPortLabel());
  m_reportErrors = 1;
  return 1;
}

int COstraEE::InsertTree(DriverTree* tree, TreeItem portNode) {
  if (!InsertCardNode(tree, portNode)) return 0;
  m_internalNode = tree->insertItem(portNode, text(288), kImageCallback);
  tree->setItemData(m_internalNode, tid::kInternalMemory);
  m_codeNode = tree->insertItem(m_internalNode, "CODE", kImageCallback);
  tree->setItemData(m_codeNode, tid::kCodeFolder);
  // Comes after the code node is made, because the refresh fills m_codeNode.
  RefreshTree(0, 1);
  tree->setItemText(portNode, GetPortLabel());
  return 1;
}

int CRemvoF::Open(const std::string& portName, SETTINGS& settings) { return COstraE::Open(portName, settings); }

int CRemvoF::InsertTree(DriverTree* tree, TreeItem portNode) {
  if (workerRunning()) {
    ShowError(305, 303, 0);
    return 0;
  }
  m_tree = tree;
  const TreeItem node = tree->insertItem(portNode, text(285), kNoCardImage);
  tree->setItemData(node, tid::kPortNoInstrument);
  // The qualified call stays with this class's version, which only hides the init box and reads
  // nothing.
  CRemvoF::RefreshTree(0, 1);
  tree->setItemText(portNode, GetPortLabel());
  return 1;
}

int CRemvoF::RefreshTree(int, int) {
  windows().hideInit();
  return 1;
}

int COstraE::RefreshTree(int afterOperation, int recurse) {
  const int r = afterOperation ? RefreshAfterOperation(recurse) : FullRefresh();
  // Cleared last, since RefreshAfterOperation still reads it.
  m_moveFlag = 0;
  return r;
}

int COstraE::FullRefresh() {
  if (workerRunning()) {
    ShowError(305, 303, 0);
    return 0;
  }
  if (windows_->initVisible()) windows_->setInitLine(2, 360);
  else windows_->showInit(327, 360);
  if (!OpenConnection()) return 0;
  int r = CheckMedium();
  // A missing card is a normal state: one node says so and the refresh counts as successful.
  if (!m_cardPresent) {
    ClearChildren(m_cardNode);
    m_tree->insertItem(m_cardNode, text(424), kNoCardImage);
    r = 1;
  } else if (r) {
    if (!RefreshFolder("A:\\", m_cardNode, 1)) {
      ClearChildren(m_cardNode);
      r = 0;
    }
  }
  // Runs even when the card failed; the earlier result is passed in so that it is not lost.
  r = RefreshInternalMemory(r);
  CloseConnection();
  windows_->hideInit();
  return r;
}

int COstraEE::RefreshInternalMemory(int r) {
  windows().setInitLine(2, 417);
  if (!RefreshFolder("C:\\CODE", m_codeNode, 1)) {
    ClearChildren(m_codeNode);
    return 0;
  }
  return r;
}

int COstraE::RefreshAfterOperation(int recurse) {
  std::string folder;
  // A source beginning with "COM" lies on the instrument, so its own folder is refreshed;
  // otherwise the target folder is.
  if (m_sourceText.compare(0, 3, "COM") == 0) {
    if (m_moveFlag == 2) return 1;
    const std::size_t slash = fileutil::PathFindLastSeparator(m_sourceText);
    folder = slash == std::string::npos ? m_sourceText : m_sourceText.substr(0, slash);
    // With label L, "L\card\F" is cut to "L\card" and the node moves up to its parent. "L\card"
    // would be cut to bare L, so the full path and the node itself are kept.
    if (folder == GetPortLabel()) {
      folder = m_sourceText;
    } else if (m_tree != nullptr) {
      m_transferItem = m_tree->parent(m_transferItem);
    }
  } else {
    folder = m_targetText;
  }
  // A transfer started without a node (dialog mode) has no node of the tree to refresh: its
  // entries are never put at the tree's root.
  if (m_transferItem == kNoItem) return 1;
  TreePathToInstrumentPath(folder);
  return RefreshFolder(folder, m_transferItem, recurse);
}

}  // namespace drivers
