/*
 * Shows the PC's drives and the serial ports as one tree and reads a folder only when its node is
 * opened. A closed folder with entries carries a nameless placeholder child, which opening
 * replaces with a fresh listing. On removable and CD drives the volume serial is compared with the
 * recorded one, and an exchanged medium closes the drive's branch. Change notices and finished
 * operations start a look at the opened folders off the window's thread; its result is merged node
 * by node, unless a newer look at that drive has begun. Views of one document pass a drive's busy
 * state round a ring.
 */
#include "data-exchange/application/explorer/DriveViewEx.h"

#include "data-exchange/application/explorer/DriveListing.h"
#include "data-exchange/application/explorer/DriveTree.h"
#include "data-exchange/application/explorer/WaitCursor.h"
#include "data-exchange/application/explorer/ExplorerImages.h"
#include "data-exchange/application/explorer/ExplorerMenus.h"
#include "data-exchange/application/explorer/FolderLook.h"
#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "data-exchange/application/fileutil/PcFile.h"
#include "data-exchange/drivers/DriverBoxes.h"
#include "platform/serial/Probe.h"
#include "platform/text/FileNameCase.h"
#include "platform/text/Gbk.h"
#include "platform/text/NameSeparators.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Document.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <unordered_set>

using drivers::TreeItemData;
namespace tid = drivers::tid;

namespace {

constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kHandleRole = Qt::UserRole + 2;
// The name's own bytes, kept apart from the text on screen, which may be decoded or marked. Paths
// and name comparisons are built from this role, so changing only the shown text does not alter
// what a node stands for.
constexpr int kNameRole = Qt::UserRole + 3;
// Where a PC entry was listed (device and inode): its node acts on that entry only.
constexpr int kDeviceRole = Qt::UserRole + 4;
constexpr int kInodeRole = Qt::UserRole + 5;
// A burst of changes another program makes settles this long before the drive is looked at.
constexpr int kChangeSettleMs = 200;

bool validDrive(int index) { return index >= 0 && index < CDriveViewEx::kDrives; }

// Builds the form under which drives are stored and searched: 'c' gives "C:\". The cast to
// unsigned char is needed because toupper is undefined for negative char values.
std::string rootOf(char letter) { return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))) + ":\\"; }

}  // namespace

CDriveViewEx::CDriveViewEx(int flags, QWidget* parent) : View(parent), m_flags(flags) {
  explorer::registerExplorerMenus();
  m_tree = new explorer::DriveTree(*this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_tree);
  // Port flags start set, so the first expansion of a port's node refreshes its devices. A serial
  // of -1 means none recorded yet, and IsMediumUnchanged then accepts whatever medium it finds.
  m_portRefresh.fill(1);
  m_volumeSerial.fill(-1);
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
    if (m_holdPathBar) return;
    if (current != nullptr)
      CheckItem(current);
    else
      SetPathText(std::string());
  });
  // The path bar names the current node as it is now: a node whose text changes (a port's
  // node once its instrument answers) or whose place changes (its folder's entries listed
  // anew after a command) is named again once the tree's changes are done.
  m_pathBarFollow = new QTimer(this);
  m_pathBarFollow->setSingleShot(true);
  // With an interval of 0 the single shot fires when control is back in the event loop. Listing a
  // folder of 500 entries restarts the timer for each signal but writes the path bar once, after
  // the tree has settled.
  m_pathBarFollow->setInterval(0);
  connect(m_pathBarFollow, &QTimer::timeout, this, [this] {
    if (m_holdPathBar) return;
    if (Node current = m_tree->currentItem())
      ShowNodePath(current);
    else
      SetPathText(std::string());
  });
  // The timer, not the view, hears the tree: the tree's nodes go while the view is destroyed.
  QTimer* follow = m_pathBarFollow;
  const auto restart = [follow] { follow->start(); };
  QAbstractItemModel* model = m_tree->model();
  connect(model, &QAbstractItemModel::dataChanged, follow, restart);
  connect(model, &QAbstractItemModel::rowsInserted, follow, restart);
  connect(model, &QAbstractItemModel::rowsRemoved, follow, restart);
  connect(model, &QAbstractItemModel::rowsMoved, follow, restart);
  connect(model, &QAbstractItemModel::layoutChanged, follow, restart);
  connect(model, &QAbstractItemModel::modelReset, follow, restart);
  RegisterCommands();
}

// The watchers stop first, since their callback uses this view. A drag still running is ended to
// free the mouse, and other views that name this one as drag owner are cleared so that they hold
// no dangling pointer.
CDriveViewEx::~CDriveViewEx() {
  StopWatchers();
  if (m_dragging) EndDrag();
  for (CDriveViewEx* view : DocumentViews())
    if (view != this && view->m_dragOwner == this) view->m_dragOwner = nullptr;
  explorer::ExplorerImages::shared().freeCache();
}

QTreeWidget* CDriveViewEx::Tree() const { return m_tree; }

bool CDriveViewEx::EditLabel(Node node) { return m_tree->editLabel(node); }

// ---- operations the data exchange view overrides ----

void CDriveViewEx::CreateDeviceFolder(Node) {}
int CDriveViewEx::AttachPortDevice(Node) { return 0; }
int CDriveViewEx::RenameDeviceItem(const std::string&, const std::string&, Node) { return 0; }
int CDriveViewEx::DeleteDeviceItem(Node) { return 0; }

// This base version ignores its three arguments: it refreshes the drives, drops the port nodes and
// probes the ports anew. The result counts the port nodes inserted, not the drives.
int CDriveViewEx::RefreshDevices(int, int, int) {
  explorer::WaitCursor wait;
  for (const explorer::LogicalDrive& d : explorer::logicalDrives()) RefreshDrive(d.letter - 'A');
  for (const std::string& port : m_ports) {
    // Walked from the end, because removing a top-level node shifts the indexes behind it.
    for (int i = m_tree->topLevelItemCount() - 1; i >= 0; --i)
      if (NodeName(m_tree->topLevelItem(i)) == port) RemoveNode(m_tree->topLevelItem(i));
  }
  int count = 0;
  if ((m_flags & DV_PORTS) != 0) {
    // With DV_PORTS_FIRST, InsertPortNode puts a port at the very top, so the list is run
    // backwards to keep its order: for COM1 and COM2, COM2 goes in first and COM1 then lands above
    // it.
    const bool reverse = (m_flags & DV_PORTS_FIRST) != 0;
    for (std::size_t i = 0; i < m_ports.size(); ++i)
      if (InsertPortNode(m_ports[reverse ? m_ports.size() - 1 - i : i], 0)) ++count;
  }
  m_tree->viewport()->repaint();
  return count;
}

// The result is a set of drop modes: 3 has both the move and the copy bit, 0 refuses the drop.
// Here only a node dropped on itself is refused.
int CDriveViewEx::GetDropEffect(CDriveViewEx*, Node dragged, Node target) { return dragged == target ? 0 : 3; }

void CDriveViewEx::DropItem(CDriveViewEx*, Node, Node, int) {}

void CDriveViewEx::ShowPath(const std::string& path) { SetPathText(path); }

bool CDriveViewEx::IsPathAccepted(const std::string&) { return true; }

// Drives go in before ports, and the selection comes last, when the tree is complete. SelectDrive
// falls back to the first node where there is no C: drive.
int CDriveViewEx::PopulateTree() {
  explorer::WaitCursor wait;
  int count = 0;
  for (const explorer::LogicalDrive& d : explorer::logicalDrives())
    if (InsertDrive(rootOf(d.letter))) ++count;
  if ((m_flags & DV_PORTS) != 0) {
    const bool reverse = (m_flags & DV_PORTS_FIRST) != 0;
    for (std::size_t i = 0; i < m_ports.size(); ++i)
      if (InsertPortNode(m_ports[reverse ? m_ports.size() - 1 - i : i], 1)) ++count;
  }
  SelectDrive("C:\\");
  return count;
}

bool CDriveViewEx::InsertPortNode(const std::string& port, int) {
  // A port another program holds gets no node.
  if (!platform::serial::canOpen(port)) return false;
  Node node = InsertTextNode(nullptr, port, explorer::kImagePort);
  if ((m_flags & DV_PORTS_FIRST) != 0) {
    m_tree->takeTopLevelItem(m_tree->indexOfTopLevelItem(node));
    m_tree->insertTopLevelItem(0, node);
  }
  // The node is in its final place and has its data before AttachPortDevice, which a derived view
  // overrides, gets to see it.
  SetNodeData(node, tid::kCdRom);
  AttachPortDevice(node);
  return true;
}

void CDriveViewEx::OnInitialUpdate() {
  View::OnInitialUpdate();
  explorer::ExplorerImages::shared();
  PopulateTree();
}

// ---- nodes and paths ----

std::string CDriveViewEx::NodeName(Node node) const {
  if (node == nullptr) return {};
  const QByteArray name = node->data(0, kNameRole).toByteArray();
  return std::string(name.constData(), static_cast<std::size_t>(name.size()));
}

// Writes the name's bytes and the shown text together. Both go through the tree's model, so the
// path bar timer is started by a rename too.
void CDriveViewEx::SetNodeName(Node node, const std::string& name, const QString& shown) {
  if (node == nullptr) return;
  node->setData(0, kNameRole, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
  node->setText(0, shown);
}

// Joins the names from the root down. A drive root already ends in a separator, so "C:\", "A" and
// "B" give "C:\A\B", while a port root gets one added: "COM1" and "A" give "COM1\A". No separator
// follows the last name.
std::string CDriveViewEx::GetItemPath(Node node) const {
  std::vector<std::string> names;
  for (Node n = node; n != nullptr; n = n->parent()) names.push_back(NodeName(n));
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    path += *it;
    if (std::next(it) != names.rend() && (it->empty() || !fileutil::PathEndsInSeparator(path))) path += '\\';
  }
  return path;
}

// Translates a node into the path used for disk access: the root's letter is replaced by that
// drive's folder and the names below are joined to it. The result is empty for a null node, for a
// node under a port and for a drive without a folder, so callers have to test for that.
std::string CDriveViewEx::NativePathOf(Node node) const {
  if (node == nullptr) return {};
  std::vector<std::string> names;
  Node root = node;
  for (Node n = node; n != nullptr; n = n->parent()) {
    if (n->parent() != nullptr) names.push_back(NodeName(n));
    root = n;
  }
  const std::string rootName = NodeName(root);
  if (!IsDrivePath(rootName)) return {};
  std::string path = explorer::DriveFolderOf(rootName[0]);
  if (path.empty()) return {};
  for (auto it = names.rbegin(); it != names.rend(); ++it) path = explorer::nativeJoin(path, *it);
  return path;
}

// Adds the device and inode recorded at listing time to the path, which ties the file to the entry
// that was listed and not merely to its name. A node without a recorded inode yields a file with
// no identity.
platform::fs::DiskFile CDriveViewEx::GetItemFile(Node node) const {
  const std::string path = NativePathOf(node);
  if (path.empty()) return {};
  const QVariant inode = node->data(0, kInodeRole);
  if (!inode.isValid()) return platform::fs::DiskFile(path, std::nullopt);
  return platform::fs::DiskFile(path, platform::fs::FileIdentity{node->data(0, kDeviceRole).toULongLong(),
                                                                  inode.toULongLong()});
}

std::string CDriveViewEx::ShownItemPath(Node node) const {
  std::vector<std::string> texts;
  for (Node n = node; n != nullptr; n = n->parent()) texts.push_back(n->text(0).toStdString());
  std::string shown;
  for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
    if (!shown.empty() && !platform::text::endsInNameSeparator(shown)) shown += '\\';
    shown += *it;
  }
  return shown;
}

// Returns the node's path for use by name, but only if that name still leads to the node's own
// entry. Two checks are made: the entry must still be listed, and looking the path up again must
// end at the same native path. If either fails, the refusal is shown here and nullopt returned, so
// the caller need not report it. Paths outside the drives pass unchecked.
std::optional<std::string> CDriveViewEx::CarriedPath(Node node) {
  const std::string path = GetItemPath(node);
  if (!IsDrivePath(path)) return path;
  const platform::fs::DiskFile own = GetItemFile(node);
  if (const platform::fs::Result listed = own.stillListed(); !listed) {
    drivers::ShowFileRefusal(listed.error);
    return std::nullopt;
  }
  const fileutil::PcFile carried = fileutil::ExistingPcFile(path);
  if (carried && carried.native == own.path().string()) return path;
  drivers::ShowFileRefusal(carried ? ShownItemPath(node) + ": " + drivers::textUtf8(drivers::kOtherFileNamedId)
                                   : carried.refusal);
  return std::nullopt;
}

// Cuts the path at the first colon and then at the first separator: "COM3\A" gives "COM3". Names
// of up to five characters are kept, so "COM12" passes and "COM100" yields an empty string. A
// colon or separator in first place does not cut.
std::string CDriveViewEx::GetPortName(const std::string& path) {
  std::string name = path;
  const std::size_t colon = name.find(':');
  if (colon != std::string::npos && colon != 0) name.resize(colon);
  const std::size_t backslash = fileutil::PathFindSeparator(name);
  if (backslash != std::string::npos && backslash != 0) name.resize(backslash);
  return name.size() > 5 ? std::string() : name;
}

// A colon as the second character decides; the letter before it is not checked.
bool CDriveViewEx::IsDrivePath(const std::string& path) { return path.size() >= 2 && path[1] == ':'; }

TreeItemData CDriveViewEx::GetNodeData(Node node) const {
  return node == nullptr ? 0 : node->data(0, kDataRole).toUInt();
}

void CDriveViewEx::SetNodeData(Node node, TreeItemData value) {
  if (node != nullptr) node->setData(0, kDataRole, value);
}

bool CDriveViewEx::IsFolderItem(Node node) const { return node != nullptr && (GetNodeData(node) & drivers::TID_FOLDER) != 0; }

bool CDriveViewEx::IsRootItem(Node node) const { return node != nullptr && node->parent() == nullptr; }

// Removes through RemoveNode, so handles and drag references to the nodes are dropped as well. The
// result counts direct children only, not the nodes beneath them.
int CDriveViewEx::DeleteChildren(Node node) {
  if (node == nullptr) return 0;
  const int count = node->childCount();
  while (node->childCount() > 0) RemoveNode(node->child(node->childCount() - 1));
  return count;
}

// The placeholder makes the tree offer a closed folder for opening. Its empty name is its mark:
// RefreshChildren removes a child without a name, and the code that lists a folder clears the
// children before filling it.
void CDriveViewEx::InsertDummyChild(Node node) { InsertNode(node, std::string(), QString(), explorer::kImageClosedFolder); }

// Searches from the given node onwards, that node included, and ignores case. Siblings before it
// are not looked at, so callers pass the first child or the first top-level node to cover a whole
// level. A null start, as for a folder without children, gives nullptr.
CDriveViewEx::Node CDriveViewEx::FindSibling(Node first, const std::string& name) const {
  if (first == nullptr) return nullptr;
  Node parent = first->parent();
  const int count = parent != nullptr ? parent->childCount() : m_tree->topLevelItemCount();
  const int start = parent != nullptr ? parent->indexOfChild(first) : m_tree->indexOfTopLevelItem(first);
  for (int i = start; i >= 0 && i < count; ++i) {
    Node n = parent != nullptr ? parent->child(i) : m_tree->topLevelItem(i);
    if (platform::text::fileNamesEqualNoCase(NodeName(n), name)) return n;
  }
  return nullptr;
}

// True only for nodes strictly below the first one; a node does not count as its own descendant.
bool CDriveViewEx::IsDescendant(Node node, Node other) const {
  if (node == nullptr || other == nullptr) return false;
  for (Node n = other->parent(); n != nullptr; n = n->parent())
    if (n == node) return true;
  return false;
}

CDriveViewEx::Node CDriveViewEx::GetRootItem(Node node) const {
  while (node != nullptr && node->parent() != nullptr) node = node->parent();
  return node;
}

// Without a predecessor the node is appended; with one it goes directly behind it. The image
// number is stored as given, but kImageCallback is drawn as a closed folder, and the stored value
// is what lets UpdateFolderImage recognise nodes whose icon follows their open state.
CDriveViewEx::Node CDriveViewEx::InsertNode(Node parent, const std::string& name, const QString& shown, int image,
                                            Node after) {
  Node node = new QTreeWidgetItem;
  SetNodeName(node, name, shown);
  node->setFlags(node->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
  node->setData(0, kImageRole, image);
  node->setData(0, kDataRole, 0u);
  node->setIcon(0, explorer::ExplorerImages::shared().icon(image == explorer::kImageCallback ? explorer::kImageClosedFolder
                                                                                               : image));
  if (parent == nullptr) {
    const int at = after == nullptr ? m_tree->topLevelItemCount() : m_tree->indexOfTopLevelItem(after) + 1;
    m_tree->insertTopLevelItem(at, node);
  } else {
    const int at = after == nullptr ? parent->childCount() : parent->indexOfChild(after) + 1;
    parent->insertChild(at, node);
  }
  return node;
}

// The shown form of a name can depend on its neighbours: with the spelt test the name is decoded
// beside the others in its folder, without it on its own. The stored name is the same in both
// cases.
CDriveViewEx::Node CDriveViewEx::InsertPcNode(Node parent, const std::string& name, int image, Node after,
                                              const std::function<bool(const std::string&)>& spelt) {
  return InsertNode(parent, name,
                    spelt ? platform::text::shownFileNameBeside(name, spelt) : platform::text::shownFileName(name), image,
                    after);
}

CDriveViewEx::Node CDriveViewEx::InsertListedNode(Node parent, const explorer::ListedEntry& entry, int image,
                                                  const std::function<bool(const std::string&)>& spelt, Node after) {
  Node node = InsertPcNode(parent, entry.name, image, after, spelt);
  SetListedIdentity(node, entry);
  return node;
}

void CDriveViewEx::UpdateListedIdentity(Node node, const explorer::ListedEntry& entry) {
  // Each change of a node's data is a notice to the tree: an unchanged entry sends none.
  const bool same = entry.inode == 0 ? !node->data(0, kInodeRole).isValid()
                                     : node->data(0, kInodeRole).toULongLong() == entry.inode &&
                                           node->data(0, kDeviceRole).toULongLong() == entry.device;
  if (!same) SetListedIdentity(node, entry);
}

// An inode of 0 means that the listing has no identity for the entry. The roles are then cleared,
// so that a value left from an earlier entry cannot tie the node to the wrong file.
void CDriveViewEx::SetListedIdentity(Node node, const explorer::ListedEntry& entry) {
  if (entry.inode == 0) {
    node->setData(0, kDeviceRole, QVariant());
    node->setData(0, kInodeRole, QVariant());
    return;
  }
  node->setData(0, kDeviceRole, QVariant::fromValue<qulonglong>(entry.device));
  node->setData(0, kInodeRole, QVariant::fromValue<qulonglong>(entry.inode));
}

CDriveViewEx::Node CDriveViewEx::InsertTextNode(Node parent, const std::string& text, int image) {
  return InsertNode(parent, text, QString::fromStdString(text), image);
}

// Must run before a node is deleted, and covers the whole branch below it. It takes out the
// handles and clears the pointers that the views keep to these nodes: the dragged node, the
// highlighted one and the one being expanded. During a drag the document's other views are covered
// too, since any of them may hold the dragged node.
void CDriveViewEx::UnregisterNode(Node node) {
  for (int i = 0; i < node->childCount(); ++i) UnregisterNode(node->child(i));
  const QVariant handle = node->data(0, kHandleRole);
  if (handle.isValid()) m_handles.erase(handle.toInt());
  if (m_dragOwner != nullptr)
    for (CDriveViewEx* view : DocumentViews())
      if (view->m_draggedNode == node) view->m_draggedNode = nullptr;
  if (node == m_draggedNode) m_draggedNode = nullptr;
  if (node == m_dropHighlight) m_dropHighlight = nullptr;
  if (node == m_expandingNode) m_expandingNode = nullptr;
}

// Deleting a QTreeWidgetItem also deletes its children and takes it out of the tree, so pointers
// to anything in the branch are invalid afterwards.
void CDriveViewEx::RemoveNode(Node node) {
  if (node == nullptr) return;
  UnregisterNode(node);
  delete node;
}

// Only nodes stored with kImageCallback change their icon; drives, ports and files keep theirs.
void CDriveViewEx::UpdateFolderImage(Node node) {
  if (node->data(0, kImageRole).toInt() != explorer::kImageCallback) return;
  node->setIcon(0, explorer::ExplorerImages::shared().icon(node->isExpanded() ? explorer::kImageOpenFolder
                                                                               : explorer::kImageClosedFolder));
}

// Puts a text node below the drive in place of a listing and marks the root as having no medium.
// The text node can be neither renamed nor dragged. Existing children are not removed here.
void CDriveViewEx::ShowNoCard(Node root) {
  Node node = InsertTextNode(root, drivers::textUtf8(425), explorer::kImageNoCard);
  node->setFlags(node->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsDragEnabled));
  SetNodeData(root, tid::kCardDriveNoMedium);
}

// ---- drives ----

bool CDriveViewEx::InsertDrive(const std::string& root) {
  // The result tells whether the drive is of a known kind, not whether a node was made: a kind
  // that the view's flags hide still returns true. Only an invalid letter or an unknown kind gives
  // false.
  if (root.empty()) return false;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(root[0])));
  const int index = letter - 'A';
  if (!validDrive(index)) return false;
  const std::string text = rootOf(letter);
  switch (explorer::driveKind(letter)) {
    case explorer::DriveKind::Removable:
      if (!explorer::isMemoryCardLetter(letter)) {
        if ((m_flags & DV_REMOVABLE) == 0) return true;
        Node node = InsertPcNode(nullptr, text, explorer::kImageDrive);
        SetNodeData(node, tid::kDriveRoot);
        // The placeholder goes in without asking the drive for its contents; whether there is
        // anything to list shows when the node is opened.
        InsertDummyChild(node);
        m_volumeSerial[index] = -1;
        return true;
      }
      if ((m_flags & DV_MEMORY_CARDS) != 0) {
        Node node = InsertPcNode(nullptr, text, explorer::kImageDrive);
        SetNodeData(node, tid::kDriveRoot);
        // A card drive is asked for its medium right away, so an empty one shows the no-card node
        // from the start. The watch is tried in both cases and simply does not begin if the drive
        // cannot be watched.
        if (explorer::mediumPresent(letter)) {
          InsertDummyChild(node);
        } else {
          DeleteChildren(node);
          ShowNoCard(node);
        }
        StartWatch(index);
        m_volumeSerial[index] = -1;
      }
      return true;
    case explorer::DriveKind::Fixed:
      if ((m_flags & DV_FIXED) != 0) {
        Node node = InsertPcNode(nullptr, text, explorer::kImageDrive);
        SetNodeData(node, tid::kDriveRoot);
        AddExpandButton(node, explorer::DriveFolderOf(letter));
        StartWatch(index);
      }
      return true;
    case explorer::DriveKind::Remote:
      if ((m_flags & DV_REMOTE) != 0) {
        Node node = InsertPcNode(nullptr, text, explorer::kImageRemote);
        SetNodeData(node, tid::kDriveRoot);
        AddExpandButton(node, explorer::DriveFolderOf(letter));
      }
      return true;
    case explorer::DriveKind::CdRom:
      if ((m_flags & DV_REMOVABLE) != 0) {
        Node node = InsertPcNode(nullptr, text, explorer::kImageCdRom);
        SetNodeData(node, tid::kCdRom);
        InsertDummyChild(node);
        m_volumeSerial[index] = -1;
        // Set although no watcher is created: OnItemExpanding starts a watch only where this flag
        // is 0, so CD drives are left out of watching.
        m_watcherStarted[index] = 1;
      }
      return true;
    case explorer::DriveKind::RamDisk:
      if ((m_flags & DV_RAMDISK) != 0) {
        Node node = InsertPcNode(nullptr, text, explorer::kImageClosedFolder);
        SetNodeData(node, tid::kDriveRoot);
        AddExpandButton(node, explorer::DriveFolderOf(letter));
        StartWatch(index);
      }
      return true;
    case explorer::DriveKind::Unknown:
      break;
  }
  return false;
}

// Compares without regard to case and needs the full root form such as "C:\". With no match the
// first top-level node is selected, and an empty tree keeps its state.
void CDriveViewEx::SelectDrive(const std::string& root) {
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
    if (platform::text::fileNamesEqualNoCase(NodeName(m_tree->topLevelItem(i)), root)) {
      m_tree->setCurrentItem(m_tree->topLevelItem(i));
      return;
    }
  }
  if (m_tree->topLevelItemCount() > 0) m_tree->setCurrentItem(m_tree->topLevelItem(0));
}

bool CDriveViewEx::FindMemoryCard(bool& mediumPresent) {
  for (const explorer::LogicalDrive& d : explorer::logicalDrives()) {
    if (d.kind == explorer::DriveKind::Removable && explorer::isMemoryCardLetter(d.letter)) {
      mediumPresent = explorer::mediumPresent(d.letter);
      return true;
    }
  }
  return false;
}

// Accepts only a bare root, "E:" or "E:\", which is why callers cut a path to its first three
// characters. The return value says that the drive is a card drive; whether a card is in it comes
// back separately in mediumPresent, which is false whenever the method returns false.
bool CDriveViewEx::IsMemoryCardRoot(const std::string& root, bool& mediumPresent) const {
  mediumPresent = false;
  if (root.size() < 2 || root.size() > 3 || root[1] != ':') return false;
  if (explorer::driveKind(root[0]) != explorer::DriveKind::Removable || !IsMemoryCardDrive(root)) return false;
  mediumPresent = explorer::mediumPresent(root[0]);
  return true;
}

bool CDriveViewEx::IsMemoryCardDrive(const std::string& root) {
  return !root.empty() && explorer::isMemoryCardLetter(root[0]);
}

int CDriveViewEx::GetVolumeSerial(const std::string& root) const {
  return root.empty() ? -1 : explorer::volumeSerial(root[0]);
}

int CDriveViewEx::GetIconIndex(const std::string& name, bool fromFile) {
  return explorer::ExplorerImages::shared().fileImage(name, fromFile);
}

// Walks down the path part by part and opens closed folders on the way. For "C:\A\B" the first
// three characters find the drive, then "A" is searched among its children and "B" among those of
// "A". Branches opened on the way stay open even if a later part is not found and false is
// returned.
bool CDriveViewEx::SelectPath(const std::string& path, bool select) {
  if (path.size() < 3) return false;
  Node node = FindSibling(m_tree->topLevelItem(0), path.substr(0, 3));
  std::size_t at = 3;
  while (node != nullptr && at < path.size()) {
    std::size_t end = fileutil::PathFindSeparator(path, at);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(at, end - at);
    at = end + 1;
    // Doubled or trailing separators give empty parts, which are passed over; searching for an
    // empty name could match a placeholder.
    if (part.empty()) continue;
    // Mode 2 only opens. It has to come before the search, because a closed folder holds at most
    // the placeholder.
    if (!node->isExpanded()) ExpandItem(node, 2);
    node = FindSibling(node->child(0), part);
  }
  if (node == nullptr) return false;
  if (select) m_tree->setCurrentItem(node);
  return true;
}

void CDriveViewEx::SetPathText(const std::string& path) {
  if (!m_pathLabel) return;
  // A PC path is the disk's bytes, an instrument path engine text.
  const QString shown = IsDrivePath(path) ? platform::text::shownFileName(path) : platform::text::fromGbk(path);
  m_pathLabel->setText(QStringLiteral(" ") + shown);
}

// Port numbers run from 1 to kPortFlags - 1. Slot 0 belongs to no port, and ClearPortRefresh uses
// 0 to mean all ports.
bool CDriveViewEx::PortRefreshPending(int port) const {
  return port > 0 && port < kPortFlags && m_portRefresh[static_cast<std::size_t>(port)] != 0;
}

void CDriveViewEx::ClearPortRefresh(int port) {
  if (port == 0)
    m_portRefresh.fill(0);
  else if (port > 0 && port < kPortFlags)
    m_portRefresh[static_cast<std::size_t>(port)] = 0;
}

void CDriveViewEx::RequestPortRefresh(int port) {
  if (port > 0 && port < kPortFlags) m_portRefresh[static_cast<std::size_t>(port)] = 1;
}

// ---- listing ----

bool CDriveViewEx::HasSubItems(const std::string& nativeFolder) const {
  // Uses the same file flag and filter as FillFolder, so that a folder is offered for opening by
  // the same rule by which it is listed.
  return explorer::hasSubItems(nativeFolder, (m_flags & DV_FILES) != 0, m_filter);
}

void CDriveViewEx::AddExpandButton(Node node, const std::string& nativeFolder) {
  if (HasSubItems(nativeFolder)) InsertDummyChild(node);
}

// Acts only when the node's state differs from the wanted one, so a folder that already has
// children keeps them. Meant for closed nodes, as losing the button deletes whatever children
// there are.
void CDriveViewEx::UpdateExpandButton(Node node, bool hasSubItems) {
  if (hasSubItems && node->childCount() == 0) {
    InsertDummyChild(node);
    m_tree->viewport()->update();
  } else if (!hasSubItems && node->childCount() > 0) {
    DeleteChildren(node);
  }
}

namespace {

// The read-only test comes first, so a read-only folder gets the read-only data even if it is the
// instruments' folder on a card.
TreeItemData folderData(const explorer::ListedEntry& entry, bool inRoot, bool cardDrive) {
  if (entry.readOnly) return tid::kReadOnlyFolder;
  // The instruments' data folder sits directly on the card.
  if (cardDrive && inRoot && platform::text::fileNamesEqualNoCase(entry.name, "Tesk")) return tid::kTeskFolder;
  return tid::kFolder;
}

}  // namespace

// Appends the listing to the node, so callers clear the old children beforehand. The return value
// is the number of entries, and 0 stands both for an empty folder and for one that cannot be read;
// callers treat the two alike.
int CDriveViewEx::FillFolder(Node node, const std::string& path) {
  const std::string native = NativePathOf(node);
  const explorer::FolderListing listing = explorer::listFolder(native, (m_flags & DV_FILES) != 0, m_filter);
  if (!listing.readable) return 0;
  // A drive with a running watcher also has this folder watched from now on, so later changes in
  // it are reported.
  const int drive = explorer::driveIndexOf(path);
  if (validDrive(drive) && m_watchers[static_cast<std::size_t>(drive)])
    m_watchers[static_cast<std::size_t>(drive)]->watchFolder(native);
  bool medium = false;
  const bool cardDrive = IsMemoryCardRoot(path.substr(0, 3), medium);
  const auto spelt = explorer::spellings(listing);
  for (const explorer::ListedEntry& entry : listing.folders) {
    Node child = InsertListedNode(node, entry, explorer::kImageCallback, spelt);
    SetNodeData(child, folderData(entry, IsRootItem(node), cardDrive));
    // Looks one level ahead to decide whether the new folder node gets a placeholder; its contents
    // are not listed yet.
    AddExpandButton(child, explorer::nativeJoin(native, entry.name));
  }
  for (const explorer::ListedEntry& entry : listing.files) {
    const int image = GetIconIndex(entry.name, true);
    Node child = InsertListedNode(node, entry, image, spelt);
    SetNodeData(child, entry.readOnly ? tid::kReadOnlyFile : tid::kFile);
  }
  return static_cast<int>(listing.folders.size() + listing.files.size());
}

// Tells whether a removable or CD drive still holds the recorded medium, and records the serial it
// finds. So an exchange is reported once: with 5 recorded and 7 found it returns false and stores
// 7, and the next call returns true. An unreadable serial resets the record to -1 and returns
// false. Other kinds of drive count as unchanged, while a removable drive without a node in the
// tree does not.
bool CDriveViewEx::IsMediumUnchanged(const std::string& path) {
  if (path.empty()) return true;
  const explorer::DriveKind kind = explorer::driveKind(path[0]);
  if (kind != explorer::DriveKind::Removable && kind != explorer::DriveKind::CdRom) return true;
  Node root = FindSibling(m_tree->topLevelItem(0), path.substr(0, 3));
  if (root == nullptr) return false;
  // The node being opened counts as closed still, as the tree control reports it then.
  if (!root->isExpanded() || root == m_expandingNode) return true;
  const int index = explorer::driveIndexOf(path);
  const int serial = explorer::volumeSerial(path[0]);
  int& recorded = m_volumeSerial[static_cast<std::size_t>(index)];
  if (serial != -1) {
    const bool same = recorded == serial || recorded == -1;
    recorded = serial;
    return same;
  }
  recorded = -1;
  return false;
}

// Mode 1 closes, 2 opens and 3 switches between the two; a node already in the wanted state is
// left alone. Port nodes are only opened or closed, whereas a drive folder also has its children
// replaced.
void CDriveViewEx::ExpandItem(Node node, int mode) {
  if (node == nullptr || (!IsFolderItem(node) && !IsRootItem(node))) return;
  const std::string path = GetItemPath(node);
  const bool expanded = node->isExpanded();
  if (!IsDrivePath(path)) {
    if (expanded && (mode == 1 || mode == 3))
      node->setExpanded(false);
    else if (!expanded && (mode == 2 || mode == 3))
      node->setExpanded(true);
    return;
  }
  if (expanded && (mode == 1 || mode == 3)) {
    // The current node moves up to the folder first, because its own node is about to be deleted
    // with the children.
    if (IsDescendant(node, m_tree->currentItem())) m_tree->setCurrentItem(node);
    m_tree->setExpandedQuietly(node, false);
    DeleteChildren(node);
    InsertDummyChild(node);
    UpdateFolderImage(node);
  } else if (!expanded && (mode == 2 || mode == 3)) {
    DeleteChildren(node);
    const int listed = FillFolder(node, path);
    // An empty subfolder still ends up open, without children. An empty root goes on to the code
    // below, which tells an empty medium from a missing card.
    if (listed > 0 || !IsRootItem(node)) {
      if (IsRootItem(node)) SetNodeData(node, tid::kDriveRoot);
      m_tree->setExpandedQuietly(node, true);
      UpdateFolderImage(node);
      return;
    }
    bool medium = false;
    if (!IsMemoryCardRoot(path.substr(0, 3), medium) || medium) {
      InsertDummyChild(node);
      SetNodeData(node, tid::kDriveRoot);
    } else {
      DeleteChildren(node);
      ShowNoCard(node);
      m_tree->setExpandedQuietly(node, true);
    }
  }
}

// Called for both opening and closing; the result says whether the tree may carry on. On false the
// branch has already been put into its final state, or the node itself has been removed, so the
// caller must not use the node any further.
bool CDriveViewEx::OnItemExpanding(Node node, bool expanding) {
  explorer::WaitCursor wait;
  BeforeItemExpanding(node, expanding);
  const std::string path = GetItemPath(node);
  if (!IsDrivePath(path)) return true;
  const int drive = explorer::driveIndexOf(path);
  // Makes up for a watch that could not start earlier, for instance because the medium was out.
  if (validDrive(drive) && m_watcherStarted[static_cast<std::size_t>(drive)] == 0) StartWatch(drive);
  // Held only for the medium check, which treats the node being opened as still closed. It is
  // reset straight afterwards so that later checks are not affected.
  m_expandingNode = expanding ? node : nullptr;
  const bool unchanged = IsMediumUnchanged(path);
  m_expandingNode = nullptr;
  if (!unchanged) {
    // The top is found before the branch is cleared, since the node passed in may be deleted with
    // it. ExpandItem leaves a placeholder in a branch it closes, so the children are removed once
    // more before the right one goes in.
    Node top = GetRootItem(node);
    ExpandItem(top, 1);
    m_tree->setExpandedQuietly(top, false);
    DeleteChildren(top);
    bool medium = false;
    if (IsMemoryCardRoot(path.substr(0, 3), medium)) {
      ShowNoCard(top);
    } else {
      InsertDummyChild(top);
    }
    UpdateFolderImage(top);
    return false;
  }
  if (!IsPathAccepted(path)) {
    RemoveNode(node);
    return false;
  }
  if (expanding) {
    DeleteChildren(node);
    const int listed = FillFolder(node, path);
    if (listed > 0) {
      if (IsRootItem(node)) {
        SetNodeData(node, tid::kDriveRoot);
        // The medium now shown, so that an exchange is seen at the next look.
        m_volumeSerial[static_cast<std::size_t>(drive)] = explorer::volumeSerial(path[0]);
      }
    } else if (IsRootItem(node)) {
      bool medium = false;
      if (IsMemoryCardRoot(path.substr(0, 3), medium) && !medium) {
        DeleteChildren(node);
        ShowNoCard(node);
      } else {
        InsertDummyChild(node);
        SetNodeData(node, tid::kDriveRoot);
        // Nothing could be listed on this root, so it stays closed with a placeholder, and false
        // keeps the tree from opening it. A later click tries again.
        m_tree->setExpandedQuietly(node, false);
        return false;
      }
    }
  } else {
    // The selection is moved up before the children go, as in ExpandItem; the placeholder then
    // keeps the folder openable.
    if (IsDescendant(node, m_tree->currentItem())) m_tree->setCurrentItem(node);
    DeleteChildren(node);
    InsertDummyChild(node);
  }
  UpdateFolderImage(node);
  return true;
}

// Acts on paths that begin with "COM" and reads the number from up to three characters behind it:
// "COM12" gives 12, and "COM3\A" gives 3 because atoi stops at the separator. Text without a
// number gives 0, which is not pending.
void CDriveViewEx::OnItemExpanded(Node node) {
  const std::string path = GetItemPath(node);
  if (path.size() < 3 || path.compare(0, 3, "COM") != 0) return;
  const int port = std::atoi(path.substr(3, 3).c_str());
  if (PortRefreshPending(port)) {
    // Cleared before the refresh, so that an expansion caused by the refresh itself does not start
    // another one.
    m_portRefresh[static_cast<std::size_t>(port)] = 0;
    RefreshDevices(2, 1, port);
  }
}

void CDriveViewEx::ShowNodePath(Node node) {
  // A PC node as the tree shows it: a name in GBK bytes beside its UTF-8 twin with its mark,
  // a node given a new name by that name.
  const std::string path = GetItemPath(node);
  ShowPath(IsDrivePath(path) ? ShownItemPath(node) : path);
}

// Runs when a node becomes current. On a drive it first checks the medium: an exchanged one closes
// the whole branch, and the path shown falls back to the root. The path and root are copied at the
// start, as the node may be gone by then.
void CDriveViewEx::CheckItem(Node node) {
  const std::string path = GetItemPath(node);
  const std::string root = path.substr(0, 3);
  if (!IsDrivePath(path)) {
    ShowPath(path);
    return;
  }
  if (IsMediumUnchanged(root)) {
    if (IsPathAccepted(path))
      ShowNodePath(node);
    else
      RemoveNode(node);
    return;
  }
  Node top = GetRootItem(node);
  ExpandItem(top, 1);
  DeleteChildren(top);
  bool medium = false;
  if (IsMemoryCardRoot(root, medium))
    ShowNoCard(top);
  else
    InsertDummyChild(top);
  ShowPath(root);
}

void CDriveViewEx::RefreshDrive(int driveIndex) { RefreshDriveNodes(driveIndex, false); }

// Brings one drive up to date. If the medium is the same and present, the opened folders are
// looked at again, either at once or on a pool thread; otherwise the branch is closed and given a
// placeholder or the no-card node.
void CDriveViewEx::RefreshDriveNodes(int driveIndex, bool offThread) {
  if (!validDrive(driveIndex)) return;
  const char letter = static_cast<char>('A' + driveIndex);
  const std::string root = rootOf(letter);
  Node node = FindSibling(m_tree->topLevelItem(0), root);
  if (node == nullptr) return;
  // A: and B: are looked at only while their nodes are open.
  if (driveIndex < 2 && !node->isExpanded()) return;
  // Counting up before any work makes the result of an earlier look at this drive outdated, also
  // when this call reads at once or closes the branch.
  const unsigned serial = ++m_driveLooks[static_cast<std::size_t>(driveIndex)];
  if (IsMediumUnchanged(root) && explorer::mediumPresent(letter)) {
    SetNodeData(node, tid::kDriveRoot);
    const std::string native = explorer::DriveFolderOf(letter);
    if (!offThread) {
      RefreshChildren(node, native);
      return;
    }
    // The folders are collected here, on the window's thread, because the tree's nodes may be read
    // only there. The pool thread works with the paths in the request and touches no node.
    auto request = std::make_shared<explorer::FolderLookRequest>(LookRequest());
    CollectFolders(node, native, *request);
    const QPointer<CDriveViewEx> view(this);
    QThreadPool::globalInstance()->start([view, request, driveIndex, serial] {
      auto look = std::make_shared<const explorer::FolderLook>(explorer::lookAtFolders(*request));
      // The result is posted to the application object, not the view, because the view may be gone
      // by the time the look ends. The QPointer is tested inside the posted call, on the
      // application's thread.
      QMetaObject::invokeMethod(
          qApp, [view, look, driveIndex, serial] {
            if (view) view->ApplyDriveLook(driveIndex, serial, *look);
          },
          Qt::QueuedConnection);
    });
    return;
  }
  m_tree->setExpandedQuietly(node, false);
  DeleteChildren(node);
  bool medium = false;
  if (IsMemoryCardRoot(root, medium))
    ShowNoCard(node);
  else
    InsertDummyChild(node);
  UpdateFolderImage(node);
}

// Counting up is enough: a look still under way carries the old number, and ApplyDriveLook
// discards it.
void CDriveViewEx::ForgetDriveLooks(int driveIndex) {
  if (validDrive(driveIndex)) ++m_driveLooks[static_cast<std::size_t>(driveIndex)];
}

void CDriveViewEx::ApplyDriveLook(int driveIndex, unsigned serial, const explorer::FolderLook& look) {
  // If look 4 is still running when look 5 starts, the result of 4 is dropped here even if it
  // arrives last, so older contents do not replace newer ones.
  if (serial != m_driveLooks[static_cast<std::size_t>(driveIndex)]) return;
  const char letter = static_cast<char>('A' + driveIndex);
  Node node = FindSibling(m_tree->topLevelItem(0), rootOf(letter));
  if (node == nullptr) return;
  RefreshChildren(node, explorer::DriveFolderOf(letter), look);
  m_tree->viewport()->update();
}

explorer::FolderLookRequest CDriveViewEx::LookRequest() const {
  explorer::FolderLookRequest request;
  request.showFiles = (m_flags & DV_FILES) != 0;
  request.filter = m_filter;
  return request;
}

// Sorts the branch into two lists: open folders, which need a full listing, and closed ones, for
// which it is enough to know whether they have entries. A closed root is left out, as its button
// is not updated from a look.
void CDriveViewEx::CollectFolders(Node node, const std::string& folder, explorer::FolderLookRequest& request) const {
  if (!node->isExpanded() || node->childCount() == 0) {
    if (!IsRootItem(node)) request.closed.push_back(folder);
    return;
  }
  request.opened.push_back(folder);
  for (int i = 0; i < node->childCount(); ++i) {
    Node child = node->child(i);
    if (IsFolderItem(child)) CollectFolders(child, explorer::nativeJoin(folder, NodeName(child)), request);
  }
}

// Reads and merges in one go on the calling thread; the overload below only merges a look that has
// already been made.
void CDriveViewEx::RefreshChildren(Node node, const std::string& nativeFolder) {
  const std::string& folder = nativeFolder;
  explorer::WaitCursor wait;
  explorer::FolderLookRequest request = LookRequest();
  CollectFolders(node, folder, request);
  RefreshChildren(node, folder, explorer::lookAtFolders(request));
}

// Two binary searches: the first finds where the folders end, the second the place within the
// right group. With folders A and C and files B and D, a file "c" goes to index 3 and a folder "B"
// to index 1. The children must already be in this order, and a name that compares equal gives the
// place before its first match.
int CDriveViewEx::SortedPosition(Node parent, const std::string& name, bool folder) const {
  // Folders come first, then files, each in name order.
  int low = 0;
  int high = parent->childCount();
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (IsFolderItem(parent->child(mid)))
      low = mid + 1;
    else
      high = mid;
  }
  const int folders = low;
  low = folder ? 0 : folders;
  high = folder ? folders : parent->childCount();
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (platform::text::compareNoCase(NodeName(parent->child(mid)), name) < 0)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

// Merges a look into the tree without rebuilding it, so nodes that stay keep their handles, their
// open state and the selection. Vanished entries are removed first, then new ones are inserted in
// order, and finally the subfolders are handled in the same way.
void CDriveViewEx::RefreshChildren(Node node, const std::string& folder, const explorer::FolderLook& look) {
  if (!node->isExpanded() || node->childCount() == 0) {
    if (IsRootItem(node)) return;
    const auto known = look.hasSubItems.find(folder);
    // If the look holds no answer for this folder, for instance because it was closed only after
    // the look began, the disk is asked directly.
    UpdateExpandButton(node, known != look.hasSubItems.end() ? known->second : HasSubItems(folder));
    return;
  }
  const auto found = look.listings.find(folder);
  // A node opened after the look listed its folder itself, later.
  if (found == look.listings.end()) return;
  const explorer::LookedFolder& looked = found->second;
  const explorer::FolderListing& listing = looked.listing;
  // Nodes whose entry is gone (or no longer shown) go; the others stand for the entry listed
  // now: a file replaced under its own name (a save by rename, a copy's Yes to replace) is
  // the file the node acts on from this listing on. A name in GBK bytes whose UTF-8 twin
  // came or went is shown again.
  std::vector<bool> shownFolders(listing.folders.size(), false);
  std::vector<bool> shownFiles(listing.files.size(), false);
  // Runs from the end so that removing a child does not shift the ones still to be checked. A
  // nameless placeholder counts as not found and is removed with the vanished entries.
  for (int i = node->childCount() - 1; i >= 0; --i) {
    Node child = node->child(i);
    const std::string name = NodeName(child);
    const bool isFolder = IsFolderItem(child);
    const explorer::ListedKind& kind = isFolder ? looked.folders : looked.files;
    const auto at = name.empty() ? kind.indexOf.end() : kind.indexOf.find(name);
    if (at == kind.indexOf.end()) {
      RemoveNode(child);
      continue;
    }
    UpdateListedIdentity(child, (isFolder ? listing.folders : listing.files)[at->second]);
    const QString& shown = kind.shown[at->second];
    if (child->text(0) != shown) child->setText(0, shown);
    (isFolder ? shownFolders : shownFiles)[at->second] = true;
  }
  bool medium = false;
  const bool cardDrive = IsMemoryCardRoot(NodeName(GetRootItem(node)).substr(0, 3), medium);
  const auto insertAt = [&](const explorer::ListedEntry& entry, const QString& shown, int image, bool isFolder) {
    // The position is computed anew for each entry, because earlier insertions have moved the
    // later places.
    const int at = SortedPosition(node, entry.name, isFolder);
    Node child = InsertNode(node, entry.name, shown, image, at > 0 ? node->child(at - 1) : nullptr);
    SetListedIdentity(child, entry);
    if (at == 0) {
      // InsertNode appends without a predecessor; this one goes first.
      node->removeChild(child);
      node->insertChild(0, child);
    }
    return child;
  };
  for (std::size_t i = 0; i < listing.folders.size(); ++i) {
    // Entries marked in the pass above already have a node; inserting them again would show them
    // twice.
    if (shownFolders[i]) continue;
    const explorer::ListedEntry& entry = listing.folders[i];
    Node child = insertAt(entry, looked.folders.shown[i], explorer::kImageCallback, true);
    SetNodeData(child, folderData(entry, IsRootItem(node), cardDrive));
    AddExpandButton(child, explorer::nativeJoin(folder, entry.name));
  }
  for (std::size_t i = 0; i < listing.files.size(); ++i) {
    if (shownFiles[i]) continue;
    const explorer::ListedEntry& entry = listing.files[i];
    Node child = insertAt(entry, looked.files.shown[i], GetIconIndex(entry.name, true), false);
    SetNodeData(child, entry.readOnly ? tid::kReadOnlyFile : tid::kFile);
  }
  // Nothing is left to show, so the node is closed. A root keeps the placeholder and can be opened
  // again, while an empty subfolder loses it along with its button.
  if (node->childCount() == 0) {
    InsertDummyChild(node);
    m_tree->setExpandedQuietly(node, false);
    if (!IsRootItem(node)) DeleteChildren(node);
    UpdateFolderImage(node);
    return;
  }
  // Folders come first: the walk ends at the first file.
  for (int i = 0; i < node->childCount() && IsFolderItem(node->child(i)); ++i) {
    Node child = node->child(i);
    RefreshChildren(child, explorer::nativeJoin(folder, NodeName(child)), look);
  }
}

// ---- watchers and busy drives ----

void CDriveViewEx::StartWatch(int driveIndex) {
  // At most one watcher is kept per drive, and no more than kMaxWatchers in total. The count and
  // the started flag change only once the watcher runs, so a failed start uses up no place.
  if (!validDrive(driveIndex) || m_watcherCount >= kMaxWatchers) return;
  auto& slot = m_watchers[static_cast<std::size_t>(driveIndex)];
  if (slot) return;
  const std::string native = explorer::DriveFolderOf(static_cast<char>('A' + driveIndex));
  if (native.empty()) return;
  auto watcher = std::make_unique<explorer::DriveWatcher>(driveIndex, [this](int drive) {
    // The queued call brings the notice onto the view's own thread, whichever thread the watcher
    // reports from; OnDriveChanged works with the tree and must not run elsewhere.
    QMetaObject::invokeMethod(this, [this, drive] { OnDriveChanged(drive); }, Qt::QueuedConnection);
  });
  // A drive whose medium is out cannot be watched now; its next expansion tries again.
  if (!watcher->start(native)) return;
  slot = std::move(watcher);
  ++m_watcherCount;
  m_watcherStarted[static_cast<std::size_t>(driveIndex)] = 1;
}

void CDriveViewEx::StopWatchers() {
  for (auto& watcher : m_watchers) watcher.reset();
  m_watcherCount = 0;
}

bool CDriveViewEx::WatcherStarted(int driveIndex) const {
  return validDrive(driveIndex) && m_watcherStarted[static_cast<std::size_t>(driveIndex)] != 0;
}

void CDriveViewEx::OnDriveChanged(int driveIndex) {
  if (!validDrive(driveIndex)) return;
  const auto index = static_cast<std::size_t>(driveIndex);
  // While an operation is using the drive, a notice only turns the state to 2 and starts no look.
  // DriveDone refreshes the drive when the operation ends, so the change still gets shown.
  if (m_driveBusy[index] != 0) {
    m_driveBusy[index] = 2;
    return;
  }
  // What another program changed shows without F5: one look per burst of changes, read off
  // the window's thread and merged entry by entry.
  if (m_changeLookPending[index]) return;
  // The timer is not restarted by further notices: ten of them within 200 ms lead to a single look
  // 200 ms after the first. The flag is cleared before the look, so a change arriving after that
  // starts a new round.
  m_changeLookPending[index] = true;
  QTimer::singleShot(kChangeSettleMs, this, [this, driveIndex, index] {
    m_changeLookPending[index] = false;
    // If an operation took the drive in the meantime, the look is skipped here and left to
    // DriveDone.
    if (m_driveBusy[index] == 0) RefreshDriveNodes(driveIndex, true);
  });
}

int CDriveViewEx::DriveBusyState(int driveIndex) const {
  return validDrive(driveIndex) ? m_driveBusy[static_cast<std::size_t>(driveIndex)] : 0;
}

// Lists the drive views of the document, this one included once it belongs to it. Without a
// document the list is empty, which is why the drag code also sets its own owner field separately.
std::vector<CDriveViewEx*> CDriveViewEx::DocumentViews() const {
  std::vector<CDriveViewEx*> views;
  if (GetDocument() == nullptr) return views;
  for (platform::ui::View* view : GetDocument()->Views())
    if (auto* drive = dynamic_cast<CDriveViewEx*>(view)) views.push_back(drive);
  return views;
}

// Treats the views as a ring: after the last comes the first. A view alone in its document gets
// itself back, so callers compare the result with this before passing anything on.
CDriveViewEx* CDriveViewEx::GetNextView() const {
  const std::vector<CDriveViewEx*> views = DocumentViews();
  if (views.empty()) return nullptr;
  for (std::size_t i = 0; i < views.size(); ++i)
    if (views[i] == this) return views[(i + 1) % views.size()];
  return views.front();
}

// Passes the busy state from view to view. The state is set before the next view is called, so the
// round ends when it reaches a view that is already marked.
void CDriveViewEx::MarkDriveBusy(int driveIndex) {
  if (!validDrive(driveIndex)) return;
  int& state = m_driveBusy[static_cast<std::size_t>(driveIndex)];
  if (state != 0) return;
  state = 1;
  if (CDriveViewEx* next = GetNextView(); next != nullptr && next != this) next->MarkDriveBusy(driveIndex);
}

// The counterpart of MarkDriveBusy: a view that is not busy stops the round. Each view refreshes
// while its state is still set, then clears it before calling the next one, so the ring cannot run
// twice.
void CDriveViewEx::DriveDone(int driveIndex) {
  if (!validDrive(driveIndex)) return;
  int& state = m_driveBusy[static_cast<std::size_t>(driveIndex)];
  if (state == 0) return;
  // What the operation wrote is shown, also where no watcher saw it (a folder never listed,
  // such as an empty one, is watched by nobody); a big folder is read off the window's thread.
  RefreshDriveNodes(driveIndex, true);
  state = 0;
  if (CDriveViewEx* next = GetNextView(); next != nullptr && next != this) next->DriveDone(driveIndex);
}

// The message is handled later from the view's event loop, not within this call. Queued calls keep
// their order, so a busy message posted before a done message also takes effect first. Other
// message numbers are ignored.
void CDriveViewEx::PostFrameMessage(unsigned message, int driveIndex) {
  QMetaObject::invokeMethod(
      this,
      [this, message, driveIndex] {
        if (message == drivers::WM_DRIVE_BUSY)
          MarkDriveBusy(driveIndex);
        else if (message == drivers::WM_DRIVE_DONE)
          DriveDone(driveIndex);
      },
      Qt::QueuedConnection);
}
