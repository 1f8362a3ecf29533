// CArvelnew: opening, identification, waking, the protocol connection on the level's port,
// the sub-tree with "Internal Memory" and "Memory Card", and its refreshes.

#include "data-exchange/drivers/Arvelnew.h"

#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "platform/process/Clock.h"

namespace drivers {

namespace {

// Image numbers for the tree: the first marks the child that says no card is in, the second is
// given to the memory nodes.
constexpr int kNoCardImage = 8;
constexpr int kImageCallback = -1;

}  // namespace

CArvelnew::CArvelnew(DriverHost host, TransferDialogs* dialogs, OstraEWindows* windows)
    : COstraAnew(host, dialogs, windows) {}

// The worker has to end before the members go. Cancelling first keeps the join from waiting for a
// whole transfer.
CArvelnew::~CArvelnew() {
  CancelTransfer();
  JoinWorker();
}

int CArvelnew::Open(const std::string& portName, SETTINGS& settings) {
  // OpenProtocol needs both indices later and refuses to connect if either is -1.
  m_portIndex = LevelPortIndex(portName);
  m_baudIndex = LevelBaudIndex(settings);
  return COstraAnew::Open(portName, settings);
}

int CArvelnew::IdentifyInstrument() {
  if (!COstraA::IdentifyInstrument()) return 0;
  if (!Query("GET//WI13", 100, true).ok()) return NotifyDone();
  // The name runs from "Vint", or else from "Lev", to the end of the reply, dropping what stands
  // before it. With neither in the reply, m_instrumentName keeps its value and the identification
  // still succeeds.
  const std::size_t vint = m_reply.find("Vint");
  const std::size_t lev = m_reply.find("Lev");
  if (vint != std::string::npos) m_instrumentName = m_reply.substr(vint);
  else if (lev != std::string::npos) m_instrumentName = m_reply.substr(lev);
  return 1;
}

// On success the port is left open, which the list reads in InsertTree and RefreshTree rely on. No
// answer to "a" is no failure, only an echo is; after the pause with the port closed, both "c"
// commands must be answered.
int CArvelnew::PrepareInstrument(int) {
  ShowInit();
  if (!OpenPort()) return NotifyDone();
  // A port that gives the command back (an echo) is no instrument: its box has said so once.
  if (Query("a", 5000, false).end == LinkEnd::Echo) return NotifyDone();
  ClosePort();
  platform::process::clock().sleepMs(1000);
  if (!OpenPort()) return NotifyDone();
  if (!Query("c", 100, false).ok() || !Query("c", 100, true).ok()) return NotifyDone();
  return 1;
}

std::vector<FormatEntry> CArvelnew::JobPartFormats() const {
  std::vector<FormatEntry> offered;
  for (const FormatEntry& f : formats())
    if (f.number != 1 && f.fourth != 0) offered.push_back(f);
  return offered;
}

// ---------------------------------------------------------------------------------------
// The protocol connection

int CArvelnew::OpenProtocol() {
  if (COM_Init() != 0) return 0;
  // A port or rate the library cannot take ends the library again: nothing stays initialised.
  if (m_portIndex < 0 || m_baudIndex < 0) {
    COM_End();
    return 0;
  }
  // The index is cast straight to the library's type, so the order of the rates in LevelBaudIndex
  // has to match COM_BAUD_RATE.
  COM_BAUD_RATE baud = static_cast<COM_BAUD_RATE>(m_baudIndex);
  if (COM_OpenConnection(m_portIndex, baud, 1) == 0) {
    m_protocolOpen = true;
    return 1;
  }
  COM_End();
  return 0;
}

int CArvelnew::CloseProtocol() {
  // The exchange lets a single call do the closing, even if two threads get here together. With
  // nothing open it still returns 1, so callers need not ask first.
  if (!m_protocolOpen.exchange(false)) return 1;
  COM_CloseConnection();
  COM_End();
  return 1;
}

int CArvelnew::CheckMedium() {
  // 3964 clears m_cardPresent yet counts as an answer; 0 and 3966 set it. Any other status returns
  // 0, and m_cardPresent then says nothing about the card.
  const short status = FIL_Medium("A:");
  m_cardPresent = status != 3964 ? 1 : 0;
  return status == 0 || status == 3964 || status == 3966 ? 1 : 0;
}

// Goes by m_cardPresent, so CheckMedium must have run before.
TreeItem CArvelnew::InsertCardNode(TreeItem parent) {
  const TreeItem node = m_tree->insertItem(parent, text(287), kImageCallback);
  if (m_cardPresent) {
    m_tree->setItemData(node, tid::kMemoryCard);
  } else {
    m_tree->setItemData(node, tid::kPortNoInstrument);
    m_tree->insertItem(node, text(424), kNoCardImage);
  }
  return node;
}

int CArvelnew::CheckCardPresent() {
  // A worker (a cancelled one still ending too) holds the port and the library: closing them
  // under it would end its connection and leave the next call "not initialised".
  if (workerRunning()) {
    ShowError(305, 303, 0);
    return 0;
  }
  // No answer leaves the tree as it was; an answer without a card replaces the card node.
  if (!ProbeCard()) return 0;
  if (m_cardPresent) return 1;
  ShowCardAbsent();
  return 0;
}

int CArvelnew::ProbeCard() {
  // The serial port stays closed afterwards, so the command set has to open it again before its
  // next use.
  ClosePort();
  if (!OpenProtocol()) return 0;
  const int answered = CheckMedium();
  CloseProtocol();
  return answered;
}

void CArvelnew::ShowCardAbsent() {
  if (m_tree == nullptr) return;
  TreeItem parent = m_portNode;
  if (m_cardNode != kNoItem) {
    // The parent is fetched while the node still exists. If there was no card node, the new one
    // goes below the port node.
    parent = m_tree->parent(m_cardNode);
    ClearChildren(m_cardNode);
    m_tree->deleteItem(m_cardNode);
  }
  m_cardNode = InsertCardNode(parent);
}

int CArvelnew::RefreshFolder(const std::string& dir, TreeItem node, int recurse) {
  return m_tree != nullptr ? RefreshInstrumentFolder(*this, *m_tree, *windows_, dir, node, recurse) : 0;
}

// ---------------------------------------------------------------------------------------
// The sub-tree

int CArvelnew::InsertTree(DriverTree* tree, TreeItem portNode) {
  if (workerRunning()) {
    ShowError(305, 303, 0);
    return 0;
  }
  m_tree = tree;
  m_portNode = portNode;
  if (!portOpen() && !PrepareInstrument(0)) return 0;
  SetInitLine(2, 371);
  // Forgets the handles of an earlier tree before any of them can be used on this one.
  m_codeListsNode = m_jobsNode = m_formatsNode = kNoItem;
  m_internalNode = m_cardNode = kNoItem;
  m_internalNode = tree->insertItem(portNode, text(288), kImageCallback);
  tree->setItemData(m_internalNode, tid::kInternalMemory);
  // The first list that fails stops the ones after it and makes the result 0, but the port node
  // and the card are still set up below. Trouble with the card does not change the result.
  const int r =
      FillCodeListNodes(m_internalNode) && FillJobNodes(m_internalNode) && FillFormatNodes(m_internalNode) ? 1 : 0;
  tree->setItemText(portNode, InstrumentNodeText());
  tree->setItemData(portNode, tid::kPortOpen);
  ClosePort();
  if (OpenProtocol()) {
    if (CheckMedium()) m_cardNode = InsertCardNode(portNode);
    if (m_cardNode != kNoItem) RefreshCard(0, 1);
    CloseProtocol();
  }
  HideInit();
  return r;
}

// With afterOperation 0 the instrument is woken and all lists and the card are read again.
// Otherwise just the lists that m_kindTextId points to are read, and the card is left alone.
int CArvelnew::RefreshTree(int afterOperation, int) {
  m_moveFlag = 0;
  if (workerRunning()) {
    ShowError(305, 303, 0);
    return 0;
  }
  if (m_tree == nullptr) return 0;
  const bool full = afterOperation == 0;
  if (full) {
    ClosePort();
    if (!PrepareInstrument(0)) return 0;
    SetInitLine(2, 371);
  }
  // The lists are read only over an open port: after a card operation it is closed.
  if (!m_skipListRefresh && portOpen() && m_internalNode != kNoItem) {
    // After an operation, 344 reads the jobs again and nothing else, while 423 reads all three
    // lists.
    if (full || m_kindTextId == 348 || m_kindTextId == 423) FillFormatNodes(m_internalNode);
    if (full || m_kindTextId == 338 || m_kindTextId == 423) FillCodeListNodes(m_internalNode);
    if (full || m_kindTextId == 344 || m_kindTextId == 345 || m_kindTextId == 423) FillJobNodes(m_internalNode);
  }
  // The mark set by BeforeReceiveStart holds for one refresh.
  m_skipListRefresh = 0;
  if (full) {
    ClosePort();
    HideInit();
    if (OpenProtocol()) {
      // Without an answer the old card node stays. With one it is built anew, because its data and
      // its child depend on whether a card is in.
      if (CheckMedium()) {
        TreeItem parent = m_portNode;
        if (m_cardNode != kNoItem) {
          parent = m_tree->parent(m_cardNode);
          ClearChildren(m_cardNode);
          m_tree->deleteItem(m_cardNode);
        }
        m_cardNode = InsertCardNode(parent);
        if (m_cardPresent) RefreshCard(0, 1);
      }
      CloseProtocol();
    }
  }
  return 1;
}

// InsertTree and RefreshTree call this between OpenProtocol and CloseProtocol, as listing the card
// needs the connection. With afterOperation 0 the whole card is listed, otherwise the folder the
// last operation touched.
int CArvelnew::RefreshCard(int afterOperation, int recurse) {
  if (!afterOperation) {
    if (windows_->initVisible()) windows_->setInitLine(2, 360);
    else windows_->showInit(327, 360);
    // If the listing fails, the children are cleared so that no partial or outdated list stays in
    // the tree.
    if (m_cardPresent && m_cardNode != kNoItem && !RefreshFolder("A:\\", m_cardNode, 1)) ClearChildren(m_cardNode);
    windows_->hideInit();
    m_moveFlag = 0;
    return 1;
  }
  std::string folder;
  TreeItem node = m_transferItem;
  // A source that starts with "COM" is a tree path, so the folder to list comes from the source;
  // for other sources it is the target.
  if (m_sourceText.compare(0, 3, "COM") == 0) {
    if (m_moveFlag == 2) {
      m_moveFlag = 0;
      return 1;
    }
    // A copy, because TreePathToCardPath rewrites its argument and m_sourceText is needed
    // unchanged below.
    std::string library = m_sourceText;
    if (TreePathToCardPath(library) && library == "A:\\") {
      // The "Memory Card" node itself: its own children are listed again.
      folder = library;
      node = m_cardNode;
    } else {
      // Cutting the last component gives the folder that holds the item: "COM1\Memory Card\D\F"
      // becomes "COM1\Memory Card\D". The node moves up with it, to the parent of m_transferItem,
      // so that folder and node still belong together.
      const std::size_t slash = fileutil::PathFindLastSeparator(m_sourceText);
      folder = slash == std::string::npos ? m_sourceText : m_sourceText.substr(0, slash);
      if (m_tree != nullptr) node = m_tree->parent(m_transferItem);
      TreePathToCardPath(folder);
    }
  } else {
    // Here the target is itself the folder, so node stays m_transferItem.
    folder = m_targetText;
    TreePathToCardPath(folder);
  }
  if (node != kNoItem) RefreshFolder(folder, node, recurse);
  m_moveFlag = 0;
  return 1;
}

}  // namespace drivers
