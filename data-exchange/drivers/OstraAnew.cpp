// COstraAnew: identification, waking, the start of a data flow, the listings and the
// sub-tree.

#include "data-exchange/drivers/OstraAnew.h"

#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "platform/process/Clock.h"

#include <cstdlib>

namespace drivers {

namespace {

// Once a first character is found a last one exists too, so the length is at least 1: for " ab "
// first is 1, last is 2 and two characters are kept.
std::string trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The text after the first '+', less the zeros right after it and trailing blanks; the
// whole reply when it has no '+'.
std::string typeTextOf(const std::string& reply) {
  // For "x+00AB12 " plus is 1, from moves from 2 to 4, and "AB12" is left. A reply with only zeros
  // after the '+' gives an empty text.
  const std::size_t plus = reply.find('+');
  if (plus == std::string::npos) return reply;
  std::size_t from = plus + 1;
  while (from < reply.size() && reply[from] == '0') ++from;
  std::string type = reply.substr(from);
  while (!type.empty() && type.back() == ' ') type.pop_back();
  return type;
}

}  // namespace

COstraAnew::COstraAnew(DriverHost host, TransferDialogs* dialogs, OstraEWindows* windows)
    : COstraA(host, windows), dialogs_(dialogs), converter_(&programConverter()) {}

// The worker is stopped here while this class's own members still exist; the base destructor runs
// only after they are gone.
COstraAnew::~COstraAnew() {
  CancelTransfer();
  JoinWorker();
}

void COstraAnew::SetUnattended(int formatMode, const std::string& formatName, int silentOverwrite) {
  m_formatMode = formatMode;
  formatName_ = formatName;
  m_silentOverwrite = silentOverwrite;
}

std::string COstraAnew::InstrumentNodeText() const { return m_portPath + ": " + m_instrumentName; }

// The base class reads the format slot first. The answer to CONF/137 then decides how the name is
// read: with a value other than 0 it is asked for directly, with 0 the setting is switched to 1
// for the question and put back afterwards.
int COstraAnew::IdentifyInstrument() {
  if (!COstraA::IdentifyInstrument()) return 0;
  if (!Query("CONF/137", 500, true).ok()) return NotifyDone();
  const std::string reply = trimmed(m_reply);
  const std::size_t slash = reply.find('/');
  if (slash == std::string::npos || slash == 0) return NotifyDone();
  const int value = std::atoi(reply.c_str() + slash + 1);
  m_instrumentName.clear();
  if (value != 0) {
    if (!Query("GET//WI13", 500, true).ok()) return NotifyDone();
  } else {
    if (!Query("SET/137/1", 500, true).ok()) return NotifyDone();
    // The result is not looked at; the GET//WI13 that follows decides whether the name can be
    // read.
    Query("GET/I/WI12", 500, true);
    if (!Query("GET//WI13", 500, true).ok()) return NotifyDone();
    // Kept aside because the reply to SET/137/0 overwrites m_reply, from which the name is taken
    // below.
    const std::string wi13 = m_reply;
    if (!Query("SET/137/0", 500, true).ok()) return NotifyDone();
    m_reply = wi13;
  }
  m_instrumentName = typeTextOf(m_reply);
  return 1;
}

// Of the answers to the first "a" and to GET/I/WI12 only an echo ends the work; silence is let
// through, and the two "c" queries must then succeed. Open runs this on the exchange thread with a
// cancel event, while InsertTree and RefreshTree call it directly and without one.
int COstraAnew::PrepareInstrument(int) {
  ShowInit();
  if (!OpenPort()) return NotifyDone();
  // A port that gives the command back (an echo) is no instrument: its box has said so once.
  if (Query("a", 5000, false).end == LinkEnd::Echo) return NotifyDone();
  // Closed and opened again after the wake-up call; nothing else of a finished operation.
  ClosePort();
  platform::process::clock().sleepMs(1000);
  if (!OpenPort()) return NotifyDone();
  if (Query("GET/I/WI12", 500, false).end == LinkEnd::Echo) return NotifyDone();
  if (!Query("c", 100, false).ok() || !Query("c", 100, true).ok()) return NotifyDone();
  return 1;
}

// Must run before the worker starts, as it uses the port through Query and sets m_blockStart,
// which StartFlow then copies. Failures end in NotifyDone, so the port is closed when it returns
// 0.
int COstraAnew::SelectFormat() {
  // These two kinds go without choosing a format. For the others a slot of 3 sends "FORM/SET/3",
  // and a negative slot is refused.
  if (m_kindTextId != 338 && m_kindTextId != 348) {
    if (m_formatSlot < 0) return NotifyDone();
    if (!Query("FORM/SET/" + std::to_string(m_formatSlot), 100, true).ok()) return NotifyDone();
  }
  if (!Query(m_startCommand, 0, true).ok()) return NotifyDone();
  // Direction 1 is a send. A receive asks for its first line here with SendLine and not Query, so
  // m_reply keeps the answer to the start command.
  if (m_direction != 1 && !SendLine("?", 0)) return NotifyDone();
  m_blockStart = 1;
  HideInit();
  return 1;
}

// ---------------------------------------------------------------------------------------

// The exchange runs off the window's thread (RunListing); takeLine sees each listed line there.
template <class TakeLine>
int COstraAnew::List(const char* command, TakeLine takeLine) {
  // Asks with the command, then with "?" for each further line until one starts with the end
  // character: replies A, B and the end character give two takeLine calls and 1. takeLine can be
  // held by reference because RunListing does not return before the work has ended.
  return RunListing(command, [this, command, &takeLine] {
    if (m_port) m_port->purge();
    if (!Query(command, 100, true).ok()) return -1;
    // A reply starting with '?' gets the command repeated once; a second one counts as a refusal.
    if (!m_reply.empty() && m_reply[0] == '?') {
      if (!Query(command, 100, true).ok()) return -1;
      if (!m_reply.empty() && m_reply[0] == '?') return 0;
    }
    std::string current = m_reply;
    while (current.empty() || current[0] != '\x1A') {
      // Answering 0 makes RunListing show its box but leaves the port open, unlike -1, which ends
      // in NotifyDone.
      if (!takeLine(current)) return 0;
      if (!Query("?", 100, true).ok()) return -1;
      // The same line twice running also ends the listing as complete: A, B, B takes A and B once
      // each.
      if (m_reply == current) break;
      current = m_reply;
    }
    return 1;
  });
}

// Each listing fills a new list and takes it only when complete: a failed listing leaves
// the last good one, whose numbers the tree's nodes still carry.
int COstraAnew::ListCodeLists() {
  std::vector<CodeListEntry> listed;
  const int ok = List("CODE/CONF/LIST", [&listed](const std::string& line) {
    CodeListEntry entry;
    // One line that does not parse refuses the whole listing, and codeLists_ keeps its former
    // content.
    if (!ParseCodeListLine(line, &entry)) return false;
    listed.push_back(entry);
    return true;
  });
  if (ok) codeLists_ = std::move(listed);
  return ok;
}

int COstraAnew::ListJobs() {
  // Lines that start with a comma are moved behind the rest, each group in its own order: "A",
  // ",x", "B" becomes "A", "B", ",x".
  std::vector<JobEntry> named, unnamed;
  const int ok = List("JOB/CONF/LIST", [&named, &unnamed](const std::string& line) {
    (!line.empty() && line[0] == ',' ? unnamed : named).push_back(ParseJobLine(line));
    return true;
  });
  if (!ok) return 0;
  named.insert(named.end(), unnamed.begin(), unnamed.end());
  jobs_ = std::move(named);
  return 1;
}

int COstraAnew::ListFormats() {
  std::vector<FormatEntry> listed;
  const int ok = List("FORM/CONF/LIST", [&listed](const std::string& line) {
    listed.push_back(ParseFormatLine(line));
    return true;
  });
  if (ok) formats_ = std::move(listed);
  return ok;
}

// ---------------------------------------------------------------------------------------

TreeItem COstraAnew::EnsureFolder(TreeItem& handle, TreeItem instrument, int textId, TreeItemData data) {
  // handle is the caller's member, so the folder is made once and found again on a refresh;
  // InsertTree resets it for a new tree.
  if (handle == kNoItem) {
    handle = m_tree->insertItem(instrument, text(textId), -1);
    m_tree->setItemData(handle, data);
  }
  return handle;
}

// Reuses nodes by position, so their handles outlast a refresh. With five nodes and three texts,
// the first three are rewritten and two deleted; with two nodes, one is inserted. texts and data
// must be equally long, and image applies to new nodes only.
std::vector<TreeItem> COstraAnew::FillChildren(TreeItem folder, const std::vector<std::string>& texts,
                                               const std::vector<TreeItemData>& data, int image) {
  const std::vector<TreeItem> existing = m_tree->children(folder);
  std::vector<TreeItem> filled;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    TreeItem node = i < existing.size() ? existing[i] : kNoItem;
    if (node != kNoItem) m_tree->setItemText(node, texts[i]);
    else node = m_tree->insertItem(folder, texts[i], image);
    m_tree->setItemData(node, data[i]);
    filled.push_back(node);
  }
  for (std::size_t i = texts.size(); i < existing.size(); ++i) m_tree->deleteItem(existing[i]);
  return filled;
}

int COstraAnew::FillCodeListNodes(TreeItem instrument) {
  // The folder is made before the listing, so a failed listing still leaves it, with whatever
  // nodes it had.
  const TreeItem folder = EnsureFolder(m_codeListsNode, instrument, 339, tid::kCodelistsFolder);
  if (!ListCodeLists()) return 0;
  std::vector<std::string> texts;
  std::vector<TreeItemData> data;
  int counter = 0;
  for (const CodeListEntry& e : codeLists_) {
    // The text shows the position in the list, while the item data carries the instrument's own
    // number for the entry.
    texts.push_back(text(338) + " " + std::to_string(++counter) + ": " + e.name + ": " + std::to_string(e.codeCount) +
                    " ");
    data.push_back(withNumber(static_cast<std::uint32_t>(e.number), 0x443));
  }
  FillChildren(folder, texts, data, 5);
  return 1;
}

int COstraAnew::FillJobNodes(TreeItem instrument) {
  const TreeItem folder = EnsureFolder(m_jobsNode, instrument, 343, tid::kJobsFolder);
  if (!ListJobs()) return 0;
  std::vector<std::string> texts;
  std::vector<TreeItemData> data;
  int counter = 0;
  for (const JobEntry& e : jobs_) {
    texts.push_back(text(342) + " " + std::to_string(++counter) + ": " + e.name);
    data.push_back(withNumber(static_cast<std::uint32_t>(e.number), 0x441));
  }
  const std::vector<TreeItem> nodes = FillChildren(folder, texts, data, -1);
  // FillChildren returns the nodes in the order of the texts, so nodes[i] belongs to jobs_[i].
  for (std::size_t i = 0; i < jobs_.size(); ++i) {
    const JobEntry& e = jobs_[i];
    const auto number = static_cast<std::uint32_t>(e.number);
    if (IsEmptyName(e.name)) {
      // Empty lists delete the children that an earlier job at this position may have left under
      // the reused node.
      FillChildren(nodes[i], {}, {}, 5);
      continue;
    }
    // Both children carry the job's number and differ in the second argument, which tells
    // fixpoints from measurements.
    FillChildren(nodes[i],
                 {text(368) + ": " + std::to_string(e.fixpointBlocks) + " " + text(361),
                  text(363) + ": " + std::to_string(e.measurementBlocks) + " " + text(362)},
                 {withNumber(number, 0x443), withNumber(number, 0x403)}, 5);
  }
  return 1;
}

int COstraAnew::FillFormatNodes(TreeItem instrument) {
  const TreeItem folder = EnsureFolder(m_formatsNode, instrument, 341, tid::kFormatsFolder);
  if (!ListFormats()) return 0;
  std::vector<std::string> texts;
  std::vector<TreeItemData> data;
  int counter = 0;
  for (const FormatEntry& e : formats_) {
    // Formats numbered below 2 stay in formats_ but get no node, and the counter skips them:
    // numbers 0, 1, 2, 3 show as 1 and 2.
    if (e.number < 2) continue;
    texts.push_back(text(340) + " " + std::to_string(++counter) + ": " + e.name);
    // The lowest bit is set only when both the third and the fourth field are non-zero.
    data.push_back(withNumber(static_cast<std::uint32_t>(e.number), 0x440) | (e.third != 0 && e.fourth != 0 ? 1u : 0u));
  }
  FillChildren(folder, texts, data, 5);
  return 1;
}

// Builds the sub-tree from nothing and closes the port whether or not that worked. It is refused
// while a worker runs, since the worker is using the same port.
int COstraAnew::InsertTree(DriverTree* tree, TreeItem instrumentItem) {
  if (workerRunning()) {
    ShowError(305, 303, 0);
    return 0;
  }
  m_tree = tree;
  instrumentNode_ = instrumentItem;
  // After Open the port is still open and the instrument awake, so the slow waking is skipped.
  if (!portOpen() && !PrepareInstrument(0)) return 0;
  SetInitLine(2, 371);
  // Handles from an earlier tree mean nothing in this one; cleared, they make EnsureFolder insert
  // new folders.
  m_codeListsNode = m_jobsNode = m_formatsNode = kNoItem;
  const int filled =
      FillCodeListNodes(instrumentItem) && FillJobNodes(instrumentItem) && FillFormatNodes(instrumentItem) ? 1 : 0;
  if (filled) {
    m_tree->setItemText(instrumentItem, InstrumentNodeText());
    m_tree->setItemData(instrumentItem, tid::kPortOpen);
  } else {
    ClearChildren(instrumentItem);
    // The folders were just deleted with the other children, so their handles must not be used
    // again.
    m_codeListsNode = m_jobsNode = m_formatsNode = kNoItem;
  }
  HideInit();
  ClosePort();
  return filled;
}

// With portOpen 0 it wakes the instrument, refreshes the three folders and closes the port.
// Otherwise, as from OnTransferDone, it refreshes only the folder that the last kind touches and
// leaves closing to the caller. A listing that fails keeps its old nodes and does not change the
// result.
int COstraAnew::RefreshTree(int portOpen, int) {
  m_moveFlag = 0;
  if (workerRunning()) {
    ShowError(305, 303, 0);
    return 0;
  }
  if (m_tree == nullptr) return 0;
  if (!portOpen) {
    if (!PrepareInstrument(0)) return 0;
    SetInitLine(2, 371);
  }
  const bool all = portOpen == 0;
  if (all || m_kindTextId == 338) FillCodeListNodes(instrumentNode_);
  if (all || m_kindTextId == 344 || m_kindTextId == 345) FillJobNodes(instrumentNode_);
  if (all || m_kindTextId == 348) FillFormatNodes(instrumentNode_);
  if (all) {
    ClosePort();
    HideInit();
  }
  return 1;
}

}  // namespace drivers
