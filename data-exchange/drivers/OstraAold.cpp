// COstraAold: identification, waking, the start of a data flow, the format listing and the
// tree of fixed nodes.

#include "data-exchange/drivers/OstraAold.h"

#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "platform/process/Clock.h"

#include <cstdlib>

namespace drivers {

// Wakes an older serial instrument, reads its name and its four format slots, and shows its parts
// as tree nodes. PrepareInstrument opens the port and must succeed before anything is queried on a
// closed one. Answers are read from m_reply right after the Query that fetched them. ListFormats
// keeps the slots in formats_, which feeds both the tree labels and the choice of a slot for a
// transfer.
COstraAold::COstraAold(DriverHost host, TransferDialogs* dialogs, OstraEWindows* windows)
    : COstraA(host, windows), dialogs_(dialogs), converter_(&programConverter()) {}

COstraAold::~COstraAold() {
  // Cancelling first spares the join from waiting for a whole transfer, and both run while this
  // class's members still exist.
  CancelTransfer();
  JoinWorker();
}

void COstraAold::SetUnattended(int formatMode, const std::string& formatName) {
  m_formatMode = formatMode;
  formatName_ = formatName;
}

std::string COstraAold::InstrumentNodeText() const { return m_portPath + ": " + m_instrumentName; }

int COstraAold::IdentifyInstrument() {
  if (!COstraA::IdentifyInstrument()) return 0;
  if (!Query("CONF/180", 100, false).ok()) return NotifyDone();
  const std::size_t slash = m_reply.find('/');
  if (slash == std::string::npos) {
    // Without '/' there is no series number: the instrument is not known, say where.
    ShowErrorWithDetail(305, 234, 312, m_portPath + ": \"CONF/180\" was answered \"" + m_reply + "\", not \"180/n\"");
    return NotifyDone();
  }
  // Only the digits after the slash count: "180/6" gives 6 and so "Vint600", "180/8" gives
  // "Vint800".
  m_instrumentName = "Vint" + std::to_string(std::atoi(m_reply.c_str() + slash + 1)) + "00";
  return 1;
}

// Success leaves the port open and the init box shown; SelectFormat, InsertTree or RefreshTree
// hides the box later.
int COstraAold::PrepareInstrument(int) {
  ShowInit();
  if (!OpenPort()) {
    HideInit();
    return 0;
  }
  Abort(2);
  if (!Query("b", 100, false).ok()) return NotifyDone();
  platform::process::clock().sleepMs(1000);
  if (!Query("a", 3000, false).ok() || !Query("SET/177/0", 200, false).ok()) return NotifyDone();
  return 1;
}

int COstraAold::SelectFormat() {
  // A code list has no output format. For other kinds the slot is set before the start command:
  // slot 2 sends "SET/136/2" first, and a negative slot ends the attempt.
  if (m_kindTextId != 338) {
    if (m_formatSlot < 0) return NotifyDone();
    if (!Query("SET/136/" + std::to_string(m_formatSlot), 200, false).ok()) return NotifyDone();
  }
  if (!Query(m_startCommand, 0, false).ok()) return NotifyDone();
  m_blockStart = 1;
  HideInit();
  return 1;
}

int COstraAold::ListFormats() {
  // Slots are gathered aside and moved into formats_ only after success, so a failed listing keeps
  // the earlier ones.
  std::vector<FormatEntry> listed;
  const int ok = RunListing("CONF/FORM", [this, &listed] {
    platform::process::clock().sleepMs(1000);
    for (int i = 0; i < 4; ++i) {
      if (!Query("CONF/FORM/" + std::to_string(i), 100, false).ok()) return -1;
      listed.push_back(FormatEntry{m_reply.empty() ? text(285) : m_reply, i, i < 2 ? 1 : 2, 1});
    }
    return 1;
  });
  if (ok) formats_ = std::move(listed);
  return ok;
}

int COstraAold::InsertCodeListNode(TreeItem instrument) {
  m_tree->setItemData(m_tree->insertItem(instrument, text(338), 5), tid::kOldDataItem);
  return 1;
}

int COstraAold::InsertJobNodes(TreeItem instrument) {
  m_tree->setItemData(m_tree->insertItem(instrument, text(368), 5), tid::kOldDataItem);
  m_tree->setItemData(m_tree->insertItem(instrument, text(363), 5), tid::kOldMeasurementItem);
  return 1;
}

int COstraAold::FillFormatNodes(TreeItem instrument) {
  if (!ListFormats()) return 0;
  m_formatsNode = m_tree->insertItem(instrument, text(341), -1);
  m_tree->setItemData(m_formatsNode, tid::kOldFormatsFolder);
  int counter = 0;
  for (const FormatEntry& f : formats_) {
    // Slots 0 and 1 stay in formats_ but get no node, so slot 2 is labelled 1 and slot 3 is
    // labelled 2.
    if (f.number < 2) continue;
    const TreeItem node =
        m_tree->insertItem(m_formatsNode, text(340) + " " + std::to_string(++counter) + ": " + f.name, 5);
    m_tree->setItemData(node, withNumber(static_cast<std::uint32_t>(f.number), 0x440));
  }
  return 1;
}

int COstraAold::InsertTree(DriverTree* tree, TreeItem instrumentItem) {
  if (workerRunning()) {
    ShowError(305, 303, 0);
    return 0;
  }
  m_tree = tree;
  instrumentNode_ = instrumentItem;
  if (!portOpen() && !PrepareInstrument(0)) return 0;
  SetInitLine(2, 371);
  // The fixed nodes are made anew: none of an earlier fill stays beside them.
  ClearChildren(instrumentItem);
  m_formatsNode = kNoItem;
  // The listing comes last; if a step fails, the nodes already made are cleared and the result is
  // still 1.
  if (InsertCodeListNode(instrumentItem) && InsertJobNodes(instrumentItem) && FillFormatNodes(instrumentItem)) {
    m_tree->setItemText(instrumentItem, InstrumentNodeText());
    m_tree->setItemData(instrumentItem, tid::kPortOpen);
  } else {
    ClearChildren(instrumentItem);
    m_formatsNode = kNoItem;
  }
  HideInit();
  ClosePort();
  return 1;
}

int COstraAold::RefreshTree(int portOpen, int) {
  // Kind 348 is a format file just sent; the instrument gets a pause before its slots are read
  // again.
  if (m_kindTextId == 348) platform::process::clock().sleepMs(200);
  if (workerRunning() && !portOpen) {
    ShowError(305, 303, 0);
    return 0;
  }
  if (!portOpen) {
    if (!PrepareInstrument(0)) return 0;
    SetInitLine(2, 371);
  }
  if (!ListFormats()) return 1;
  if (!portOpen) {
    ClosePort();
    HideInit();
  }
  // Existing nodes are only relabelled, matched by position: the first shows slot 2, the second
  // slot 3.
  if (m_tree != nullptr && m_formatsNode != kNoItem) {
    const std::vector<TreeItem> nodes = m_tree->children(m_formatsNode);
    std::size_t next = 0;
    int counter = 0;
    for (const FormatEntry& f : formats_) {
      if (f.number < 2) continue;
      ++counter;
      if (next < nodes.size()) m_tree->setItemText(nodes[next++], text(340) + " " + std::to_string(counter) + ": " + f.name);
    }
  }
  m_moveFlag = 0;
  return 1;
}

}  // namespace drivers
