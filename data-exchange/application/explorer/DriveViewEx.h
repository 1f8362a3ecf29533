#pragma once
// CDriveViewEx: the explorer pane of the data exchange program. It shows the PC's drives,
// folders and files (lazily: a node gets a placeholder child until it is opened) and one
// node per serial port, keeps each node's TreeItemData, refreshes a drive by merging its
// folders' contents into the nodes, watches drives for changes, and offers the commands
// New folder, Rename, Delete and Update, label editing, a pop-up menu, the keyboard and drag
// and drop between the views of one document. Everything that concerns an instrument is
// left to virtual operations that the data exchange view overrides; drivers reach the
// tree through the drivers' tree interface (texts there are engine text, GBK).
//
// Every node keeps its name's bytes beside the text it shows, and paths are built from the
// bytes: a PC node's name is the file system's (UTF-8 as a rule; a name that is no UTF-8 is
// shown decoded as GBK), a node below a serial port is named by its driver in engine text
// (GBK). So a PC path is a Windows-form path of the disk's bytes ("C:\Data\Job.txt") and an
// instrument path is GBK ("COM3: OstraE\Memory Card\JOBS"). PC paths reach files through
// platform/fs's drive map on absolute paths: no listing, refresh or command changes the
// process's current directory, which transfer workers share.

#include "data-exchange/application/explorer/DriveWatcher.h"
#include "data-exchange/drivers/DriverPorts.h"
#include "data-exchange/drivers/TreeItemData.h"
#include "platform/fs/DiskFile.h"
#include "platform/ui/View.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QLabel>
class QTreeWidget;
class QTreeWidgetItem;
class QKeyEvent;

namespace explorer {
class DriveTree;
struct FolderLook;
struct FolderLookRequest;
struct ListedEntry;
}

// Display flags.
inline constexpr int DV_FIXED = 0x01;
inline constexpr int DV_REMOVABLE = 0x02;
inline constexpr int DV_REMOTE = 0x04;
inline constexpr int DV_RAMDISK = 0x08;
inline constexpr int DV_PORTS = 0x10;
inline constexpr int DV_FILES = 0x20;
inline constexpr int DV_MEMORY_CARDS = 0x40;
inline constexpr int DV_PORTS_FIRST = 0x80;

// Commands of the view and its pop-up menus.
inline constexpr int ID_NEW_FOLDER = 32771;
inline constexpr int ID_RENAME = 32774;
inline constexpr int ID_DELETE = 32775;
inline constexpr int ID_REFRESH = 32776;
inline constexpr int ID_COPY = 32777;
inline constexpr int ID_MOVE = 32778;
inline constexpr int ID_FILE_INFO = 32785;
inline constexpr int ID_PORT_SETTINGS = 32788;
inline constexpr int ID_VIEW_FILE = 32801;
inline constexpr unsigned IDR_POPUP_PORTS = 132;
inline constexpr unsigned IDR_POPUP_FILES = 133;

// Drop modes.
inline constexpr int DROP_NONE = 0;
inline constexpr int DROP_MOVE = 1;
inline constexpr int DROP_COPY = 2;

class CDriveViewEx : public platform::ui::View, public drivers::DriverTree {
  Q_OBJECT

 public:
  using Node = QTreeWidgetItem*;
  static constexpr int kDrives = 26;
  static constexpr int kMaxWatchers = 30;
  static constexpr int kPortFlags = 256;  // COM1 to COM255, by port number

  explicit CDriveViewEx(int flags = 0x3E, QWidget* parent = nullptr);
  ~CDriveViewEx() override;

  // Operations the data exchange view overrides.
  virtual void CreateDeviceFolder(Node node);
  virtual int AttachPortDevice(Node node);
  virtual int RenameDeviceItem(const std::string& oldPath, const std::string& newPath, Node node);
  virtual int DeleteDeviceItem(Node node);
  virtual int RefreshDevices(int mode, int clear, int port);
  // Allowed drop modes: bit 1 move, bit 2 copy.
  virtual int GetDropEffect(CDriveViewEx* source, Node dragged, Node target);
  virtual void DropItem(CDriveViewEx* source, Node dragged, Node target, int mode);
  virtual void ShowPath(const std::string& path);
  // The path bar names the node as the tree shows it.
  void ShowNodePath(Node node);
  virtual bool IsPathAccepted(const std::string& path);
  virtual int PopulateTree();
  virtual bool InsertPortNode(const std::string& port, int notify);

  void OnInitialUpdate() override;
  // Runs before the pane's own handling of a node that opens or closes.
  virtual void BeforeItemExpanding(Node, bool) {}

  // Nodes and paths. GetItemPath is the Windows form the pane's commands and the drivers
  // take ("C:\Data\Job.txt" of the names' bytes; an instrument path in engine text); a PC
  // node's own file is GetItemFile, its drive's folder and its names' bytes with the
  // identity it was listed with: every command on a PC node acts on that.
  std::string GetItemPath(Node node) const;
  std::string NativePathOf(Node node) const;
  platform::fs::DiskFile GetItemFile(Node node) const;
  // What the user reads of a node's path: the nodes' texts (a GBK twin marked).
  std::string ShownItemPath(Node node) const;
  // The path a driver or a copy takes for a PC node: GetItemPath where it leads back to the
  // node's own file; none where it cannot (a name holding a '\' beside what the path would
  // name instead, two names it could name), after a box that names the file and why.
  std::optional<std::string> CarriedPath(Node node);
  static std::string GetPortName(const std::string& path);
  static bool IsDrivePath(const std::string& path);
  drivers::TreeItemData GetNodeData(Node node) const;
  void SetNodeData(Node node, drivers::TreeItemData value);
  bool IsFolderItem(Node node) const;
  bool IsRootItem(Node node) const;
  int DeleteChildren(Node node);
  void InsertDummyChild(Node node);
  // The first node from first on whose name equals name, ASCII letters in any case.
  Node FindSibling(Node first, const std::string& name) const;
  // The bytes a node is named by (its part of every path).
  std::string NodeName(Node node) const;
  bool IsDescendant(Node node, Node other) const;
  Node GetRootItem(Node node) const;
  // mode 1 collapse, 2 expand, 3 toggle.
  void ExpandItem(Node node, int mode);
  bool InsertDrive(const std::string& root);
  // Merges the drive's nodes with its folders as they are now, on the window's thread.
  void RefreshDrive(int driveIndex);
  void SelectDrive(const std::string& root);
  bool FindMemoryCard(bool& mediumPresent);
  bool IsMemoryCardRoot(const std::string& root, bool& mediumPresent) const;
  static bool IsMemoryCardDrive(const std::string& root);
  // Whether the folder (the disk's bytes, NativePathOf a node) has anything to show.
  bool HasSubItems(const std::string& nativeFolder) const;
  int GetIconIndex(const std::string& name, bool fromFile);
  int GetVolumeSerial(const std::string& root) const;
  bool SelectPath(const std::string& path, bool select);

  // Settings the owners give.
  void SetFlags(int flags) { m_flags = flags; }
  int GetFlags() const { return m_flags; }
  void SetFilter(const std::string& extension) { m_filter = extension; }
  void SetPathLabel(QLabel* label) { m_pathLabel = label; }
  void SetPathText(const std::string& path);
  // The serial ports of the program, by name ("COM1").
  void SetPortList(std::vector<std::string> ports) { m_ports = std::move(ports); }
  void SetDragEnabled(bool enabled) { m_dragEnabled = enabled; }
  bool PortRefreshPending(int port) const;
  // Clears port n's refresh flag (0: every port's), so its expansion refreshes nothing.
  void ClearPortRefresh(int port);
  // Sets port n's refresh flag again: its next expansion tries the port once more.
  void RequestPortRefresh(int port);

  // The views of one document and the busy state of drives.
  CDriveViewEx* GetNextView() const;
  void MarkDriveBusy(int driveIndex);
  // The end of an operation on a busy drive: the drive is refreshed in every view, its
  // folders read off the window's thread and the nodes merged on it when that is done.
  void DriveDone(int driveIndex);
  int DriveBusyState(int driveIndex) const;
  bool WatcherStarted(int driveIndex) const;

  // Commands.
  void OnNewFolder();
  void OnRename();
  void OnDelete();
  void OnRefresh();
  void OnRClick(const QPoint& globalPos);
  int PopupMenuId() const { return (m_flags & DV_PORTS) != 0 ? IDR_POPUP_PORTS : IDR_POPUP_FILES; }

  // Drag and drop (the tree hands its mouse and keys here while a drag runs).
  bool IsDragging() const { return m_dragging; }
  CDriveViewEx* DragOwner() const { return m_dragOwner; }
  int CurrentDropMode() const { return m_dropMode; }
  bool OnBeginDrag(Node node);
  void DragMouseMove(const QPoint& globalPos, bool leftHeld);
  void DragRelease(const QPoint& globalPos);
  // false when the key was not taken.
  bool OnKeyDown(QKeyEvent* event);
  bool OnKeyUp(QKeyEvent* event);

  QTreeWidget* Tree() const;
  // Starts editing node's label in place (Rename, a new folder to name).
  bool EditLabel(Node node);
  // The node at a point of the screen, or none.
  Node NodeAt(const QPoint& globalPos) const;

  // The drivers' tree interface.
  drivers::TreeItem insertItem(drivers::TreeItem parent, const std::string& text, int image) override;
  drivers::TreeItemData itemData(drivers::TreeItem item) const override;
  void setItemData(drivers::TreeItem item, drivers::TreeItemData value) override;
  void setItemText(drivers::TreeItem item, const std::string& text) override;
  std::vector<drivers::TreeItem> children(drivers::TreeItem item) const override;
  void deleteItem(drivers::TreeItem item) override;
  void collapse(drivers::TreeItem item) override;
  std::string itemText(drivers::TreeItem item) const override;
  drivers::TreeItem parent(drivers::TreeItem item) const override;
  drivers::TreeItem insertItemAfter(drivers::TreeItem parent, drivers::TreeItem after, const std::string& text,
                                    int image) override;
  drivers::TreeItem HandleOf(Node node);
  Node NodeOf(drivers::TreeItem item) const;

 protected:
  // What the view tells its frame (WM_DRIVE_BUSY, WM_DRIVE_DONE): posted to this view's
  // document, whose views all hold the drive's busy state.
  virtual void PostFrameMessage(unsigned message, int driveIndex);

  // Lists the node's own folder into it; path is its Windows form (the drive it is on).
  int FillFolder(Node node, const std::string& path);
  void AddExpandButton(Node node, const std::string& nativeFolder);
  void UpdateExpandButton(Node node, bool hasSubItems);
  bool IsMediumUnchanged(const std::string& path);
  // Merges the node's children with its own folder (nativeFolder) as it is now.
  void RefreshChildren(Node node, const std::string& nativeFolder);
  void CheckItem(Node node);
  void StartWatch(int driveIndex);
  void StopWatchers();
  void OnDriveChanged(int driveIndex);
  // A node named by name's bytes, showing shown.
  Node InsertNode(Node parent, const std::string& name, const QString& shown, int image, Node after = nullptr);
  // A PC entry's node: its name as the disk holds it, shown as a file name (a name in GBK
  // bytes beside its UTF-8 twin, which spelt names, marked "(GBK)").
  Node InsertPcNode(Node parent, const std::string& name, int image, Node after = nullptr,
                    const std::function<bool(const std::string&)>& spelt = {});
  // A listed entry's node, with the identity it was listed with.
  Node InsertListedNode(Node parent, const explorer::ListedEntry& entry, int image,
                        const std::function<bool(const std::string&)>& spelt, Node after = nullptr);
  // The node stands for the entry as listed: its device and inode (none where the listing gave none).
  static void UpdateListedIdentity(Node node, const explorer::ListedEntry& entry);
  static void SetListedIdentity(Node node, const explorer::ListedEntry& entry);
  // A node of the program's own text (UTF-8), such as "<no memory card plugged in>".
  Node InsertTextNode(Node parent, const std::string& text, int image);
  static void SetNodeName(Node node, const std::string& name, const QString& shown);
  void RemoveNode(Node node);
  void ShowNoCard(Node root);

 private:
  friend class explorer::DriveTree;
  bool OnItemExpanding(Node node, bool expanding);
  void OnItemExpanded(Node node);
  bool OnBeginLabelEdit(Node node);
  void OnEndLabelEdit(Node node, const QString* text);
  std::optional<std::string> EditedName(Node node, const QString& text) const;
  // The text a label edit starts with: the name as it reads, without the "(GBK)" mark that
  // tells a name in GBK bytes from its UTF-8 twin (the mark is no part of the name).
  QString LabelEditText(Node node) const;
  void SetDragImageMode(int mode);
  void EndDrag();
  void TakeOverDrag(CDriveViewEx* source, Node dragged, int mode);
  void SetDragOwner(CDriveViewEx* owner);
  CDriveViewEx* ViewAtPoint(const QPoint& globalPos) const;
  void SetDropHighlight(Node node);
  std::vector<CDriveViewEx*> DocumentViews() const;
  void RegisterCommands();
  void UnregisterNode(Node node);
  void UpdateFolderImage(Node node);
  // The drive's nodes merged with its folders, read here or off the window's thread.
  void RefreshDriveNodes(int driveIndex, bool offThread);
  explorer::FolderLookRequest LookRequest() const;
  // The folders a merge of node's sub-tree reads: the open ones and the closed ones.
  void CollectFolders(Node node, const std::string& folder, explorer::FolderLookRequest& request) const;
  void RefreshChildren(Node node, const std::string& folder, const explorer::FolderLook& look);
  void ApplyDriveLook(int driveIndex, unsigned serial, const explorer::FolderLook& look);
  // Looks at the drive still on their way were taken before a change this view made itself:
  // they are dropped (the watcher asks for a new one).
  void ForgetDriveLooks(int driveIndex);
  // Where a new entry goes among parent's folder or file children, in name order ignoring case.
  int SortedPosition(Node parent, const std::string& name, bool folder) const;

  explorer::DriveTree* m_tree = nullptr;
  std::vector<std::string> m_ports;
  bool m_dragEnabled = true;
  std::array<int, kPortFlags> m_portRefresh{};
  std::array<std::unique_ptr<explorer::DriveWatcher>, kMaxWatchers> m_watchers;
  int m_watcherCount = 0;
  std::array<int, kDrives> m_volumeSerial{};
  std::array<int, kMaxWatchers> m_watcherStarted{};
  int m_flags;
  std::string m_filter = "*";
  QPointer<QLabel> m_pathLabel;
  std::array<int, kMaxWatchers> m_driveBusy{};
  // Each drive's latest refresh: a look that ends after a newer one began is not applied.
  std::array<unsigned, kDrives> m_driveLooks{};
  // A look at a drive another program changed is on its way (one per burst of changes).
  std::array<bool, kMaxWatchers> m_changeLookPending{};
  Node m_expandingNode = nullptr;
  // While Update rebuilds the nodes, the path bar follows no node that becomes current.
  bool m_holdPathBar = false;
  // Names the current node in the path bar again once the tree's changes are done.
  QTimer* m_pathBarFollow = nullptr;
  // Drag state.
  bool m_dragging = false;
  CDriveViewEx* m_sourceView = nullptr;
  CDriveViewEx* m_dragOwner = nullptr;
  Node m_draggedNode = nullptr;
  Node m_dropHighlight = nullptr;
  bool m_shiftHeld = false;
  bool m_ctrlHeld = false;
  int m_dropMode = DROP_NONE;
  int m_preferredMode = DROP_COPY;
  int m_allowedModes = 0;
  int m_labelEditDrive = -1;
  // Node handles for the drivers' tree interface.
  std::unordered_map<int, Node> m_handles;
  int m_nextHandle = 1;
};
