// The commands of the drive explorer view on PC nodes: New folder, Rename with label
// editing, Delete, Update, the pop-up menu and the keys without a drag.
#include "data-exchange/application/explorer/DriveListing.h"
#include "data-exchange/application/explorer/DriveTree.h"
#include "data-exchange/application/explorer/WaitCursor.h"
#include "data-exchange/application/explorer/DriveViewEx.h"
#include "data-exchange/application/fileutil/FileState.h"
#include "data-exchange/application/fileutil/FileTree.h"
#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "data-exchange/drivers/OstraE.h"
#include "maker/uxk002/PopUpMenu.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/MoveFile.h"
#include "platform/fs/OpenFiles.h"
#include "platform/fs/RemoveFile.h"
#include "platform/prompt/Prompt.h"
#include "platform/prompt/Reasons.h"
#include "platform/text/FileNameCase.h"
#include "platform/text/ShownName.h"
#include "platform/text/qt/QtText.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QTreeWidgetItem>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::prompt::Buttons;
using platform::prompt::Icon;

void showMessage(unsigned textId, Icon icon) {
  platform::prompt::Message m;
  m.text = drivers::textUtf8(static_cast<int>(textId));
  m.caption = drivers::textUtf8(312);
  m.icon = icon;
  m.stringId = textId;
  platform::prompt::show(m);
}

// Whether anything stands at a name of the disk's bytes (a link itself).
bool exists(const std::string& native) {
  struct stat st {};
  return ::lstat(native.c_str(), &st) == 0;
}

// A plain file removed (a link is removed itself, never what it names; a held file stays).
platform::fs::Result deleteFile(const std::string& native) { return platform::fs::removeFile(native); }

// Why the entry at native stays, as the user reads it: a held file (or the file held in a
// folder) by its drive path, else what the file system said.
std::string why(const std::string& native, int code) {
  if (code == EBUSY)
    if (std::string held = platform::fs::heldReason(native, platform::fs::HeldFileNamed::AsShown); !held.empty())
      return held;
  return std::strerror(code != 0 ? code : EIO);
}

// A rename or delete refused, in a box that says which entry and why.
void showRefusal(const std::string& refusal) {
  platform::prompt::Message m;
  m.text = platform::prompt::shownReason(refusal);
  m.caption = drivers::textUtf8(312);
  m.icon = Icon::Error;
  platform::prompt::show(m);
}

// MoveFile: a new name that exists already is never replaced, silently; a held file stays; a
// rename refused for another reason than the name (a held file, a folder holding one) says why.
bool moveFile(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  const platform::fs::Result moved = platform::fs::moveFile(from, to, platform::fs::ExistingTarget::Keep);
  if (moved) return true;
  if (moved.code == EEXIST) return false;
  showRefusal("cannot rename " + platform::fs::shownPathMarked(from) + " to " + platform::fs::shownPathMarked(to) +
              ": " + why(from, moved.code));
  return false;
}

// Whether another entry of the folder of file reads as the new name (its bytes): the name
// itself, one that differs only in ASCII case, or one in GBK bytes that reads the same.
// Windows takes each for the name itself, and beside it neither could be told from the other.
bool nameTaken(const platform::fs::DiskFile& file, const std::string& name) {
  platform::fs::FolderListings listing(platform::fs::FolderListings::Keep::No);
  const std::string own = file.path().filename().string();
  for (const std::string& entry : listing.readingAs(file.path().parent_path(), platform::text::shownName(name)))
    if (entry != own) return true;
  return false;
}

// A label that names one entry of the same folder: no separator, no "." or "..".
bool plainName(const QString& text) {
  return !text.contains(QLatin1Char('\\')) && !text.contains(QLatin1Char('/')) && text != QLatin1String(".") &&
         text != QLatin1String("..");
}

}  // namespace

void CDriveViewEx::RegisterCommands() {
  OnCommand(ID_NEW_FOLDER, [this] { OnNewFolder(); });
  OnCommand(ID_RENAME, [this] { OnRename(); });
  OnCommand(ID_DELETE, [this] { OnDelete(); });
  OnCommand(ID_REFRESH, [this] { OnRefresh(); });
  auto enableBy = [this](drivers::TreeItemData bit) {
    return [this, bit](platform::ui::CmdUI& ui) {
      Node node = m_tree->currentItem();
      ui.Enable(node != nullptr && (GetNodeData(node) & bit) != 0);
    };
  };
  OnUpdateCommand(ID_RENAME, enableBy(drivers::TID_CAN_RENAME));
  OnUpdateCommand(ID_DELETE, enableBy(drivers::TID_CAN_DELETE));
  OnUpdateCommand(ID_NEW_FOLDER, enableBy(drivers::TID_CAN_NEW_FOLDER));
}

void CDriveViewEx::OnNewFolder() {
  explorer::WaitCursor wait;
  Node node = m_tree->currentItem();
  if (node == nullptr) return;
  const std::string path = GetItemPath(node);
  if (!IsPathAccepted(path)) return;
  if (!IsDrivePath(path)) {
    CreateDeviceFolder(node);
    return;
  }
  // The new folder goes into the node's own folder, by its bytes.
  const std::string folder = NativePathOf(node);
  const std::string first = drivers::textUtf8(374);
  std::string name = first;
  for (int n = 2; exists(explorer::nativeJoin(folder, name)); ++n) name = first + " (" + std::to_string(n) + ")";
  const int drive = explorer::driveIndexOf(path);
  PostFrameMessage(drivers::WM_DRIVE_BUSY, drive);
  if (!folder.empty() && ::mkdir(explorer::nativeJoin(folder, name).c_str(), 0777) == 0) {
    ForgetDriveLooks(drive);
    RefreshChildren(node, folder);
    ExpandItem(node, 2);
    if (Node child = FindSibling(node->child(0), name)) {
      m_tree->setCurrentItem(child);
      m_tree->editLabel(child);
    }
  } else {
    bool medium = false;
    if (IsMemoryCardRoot(path.substr(0, 3), medium)) {
      showMessage(medium ? 412 : 317, medium ? Icon::None : Icon::Error);
      RefreshDrive(drive);
    } else {
      showMessage(412, Icon::None);
    }
  }
  PostFrameMessage(drivers::WM_DRIVE_DONE, drive);
}

void CDriveViewEx::OnRename() {
  Node node = m_tree->currentItem();
  if (node != nullptr && IsPathAccepted(GetItemPath(node))) m_tree->editLabel(node);
}

void CDriveViewEx::OnDelete() {
  explorer::WaitCursor wait;
  Node node = m_tree->currentItem();
  if (node == nullptr) return;
  const std::string path = GetItemPath(node);
  if (!IsDrivePath(path)) {
    DeleteDeviceItem(node);
    return;
  }
  // The node's own entry, named in the question as the tree shows it; one that is gone or
  // was replaced since it was listed is refused, never another file deleted in its place.
  const platform::fs::DiskFile file = GetItemFile(node);
  if (const platform::fs::Result listed = file.stillListed(); !listed) {
    drivers::ShowFileRefusal(listed.error);
    RefreshDrive(explorer::driveIndexOf(path));
    return;
  }
  const int drive = explorer::driveIndexOf(path);
  const bool folder = IsFolderItem(node);
  const QPersistentModelIndex asked(m_tree->indexFromItem(node));
  if (!drivers::ConfirmDeleteItem(ShownItemPath(node), static_cast<int>(GetNodeData(node)), 1)) return;
  // The window's events ran under the question: the entry may have been replaced or removed
  // since, and a look at the drive may have taken its node.
  if (const platform::fs::Result listed = file.stillListed(); !listed || !asked.isValid()) {
    if (!listed) drivers::ShowFileRefusal(listed.error);
    RefreshDrive(drive);
    return;
  }
  PostFrameMessage(drivers::WM_DRIVE_BUSY, drive);
  const std::string native = file.path().string();
  const platform::fs::Result deleted = folder ? fileutil::DeleteNativeTree(native) : deleteFile(native);
  PostFrameMessage(drivers::WM_DRIVE_DONE, drive);
  if (deleted) {
    Node parentNode = node->parent();
    if (parentNode != nullptr && !HasSubItems(NativePathOf(parentNode))) ExpandItem(parentNode, 1);
    OnRefresh();
    return;
  }
  // What stays is said, by its drive path and why; a memory card pulled out says so instead.
  bool medium = false;
  if (IsMemoryCardRoot(path.substr(0, 3), medium) && !medium)
    showMessage(317, Icon::Error);
  else if (folder)
    showRefusal(deleted.error);
  else
    showRefusal("cannot remove " + platform::fs::shownPathMarked(native) + ": " + why(native, deleted.code));
  RefreshDrive(drive);
}

void CDriveViewEx::OnRefresh() {
  // The nodes the path bar may name are rebuilt: while that runs it names none of them,
  // whichever node becomes current on the way.
  SetPathText(std::string());
  m_portRefresh.fill(0);
  m_holdPathBar = true;
  RefreshDevices(2, 1, 0);
  m_holdPathBar = false;
  // Port nodes were made anew: the path bar follows the selection as it is now.
  Node current = Tree()->currentItem();
  if (current != nullptr)
    ShowNodePath(current);
  else
    ShowPath(std::string());
}

bool CDriveViewEx::OnBeginLabelEdit(Node node) {
  if (node == nullptr || NodeName(node).empty()) return false;
  const std::string path = GetItemPath(node);
  if (path.size() <= 3 || (GetNodeData(node) & drivers::TID_CAN_RENAME) == 0) return false;
  // Only a PC drive is busy while a label is edited.
  if (IsDrivePath(path)) {
    m_labelEditDrive = explorer::driveIndexOf(path);
    PostFrameMessage(drivers::WM_DRIVE_BUSY, m_labelEditDrive);
  }
  return true;
}

QString CDriveViewEx::LabelEditText(Node node) const {
  if (!IsDrivePath(GetItemPath(node))) return node->text(0);
  return platform::text::shownFileName(NodeName(node));
}

// The bytes an edited label names: a PC name as the disk holds names, an instrument's in
// code page 936 (none when GBK cannot hold the text, after a box naming it).
std::optional<std::string> CDriveViewEx::EditedName(Node node, const QString& text) const {
  const std::string path = GetItemPath(node);
  // The label as it was shown or as its edit started names what it named: an undecoded name
  // keeps its bytes.
  if (text == node->text(0) || text == LabelEditText(node)) return NodeName(node);
  // A PC name is the one Windows stores: "e.txt." is "e.txt", which the folder may hold.
  if (IsDrivePath(path)) {
    std::string stored = platform::text::fileNameAsStored(platform::text::toFileName(text));
    if (stored.empty()) return std::nullopt;
    return stored;
  }
  std::optional<std::string> gbk = platform::text::toGbkStrict(text);
  if (!gbk)
    drivers::ShowErrorWithDetail(312, 315, 312,
                                 GetPortName(path) + ": \"" + text.toStdString() + "\" cannot be written in code page 936");
  return gbk;
}

void CDriveViewEx::OnEndLabelEdit(Node node, const QString* text) {
  explorer::WaitCursor wait;
  const bool typed = text != nullptr && !text->isEmpty();
  // A name that would lead out of the folder renames nothing, and the user is told why.
  if (typed && !plainName(*text)) drivers::ShowNameNotPlain();
  const std::optional<std::string> name = typed && plainName(*text) ? EditedName(node, *text) : std::nullopt;
  if (name && *name != NodeName(node)) {
    const std::string oldPath = GetItemPath(node);
    const bool pc = IsDrivePath(oldPath);
    // Never 乗's second byte 0x5C, in a PC path or an instrument's (GBK).
    const std::size_t slash = fileutil::PathFindLastSeparator(oldPath);
    if (IsPathAccepted(oldPath) && oldPath.size() > 3 && slash != std::string::npos) {
      const std::string newPath = oldPath.substr(0, slash + 1) + *name;
      if (pc) {
        bool medium = false;
        // The node's own entry gets the new name beside it, by the name's bytes.
        const platform::fs::DiskFile file = GetItemFile(node);
        const std::string newNative = explorer::nativeJoin(file.path().parent_path().string(), *name);
        if (IsMemoryCardRoot(oldPath.substr(0, 3), medium) && !medium) {
          showMessage(317, Icon::Error);
          RefreshDrive(explorer::driveIndexOf(oldPath));
        } else if (const platform::fs::Result listed = file.stillListed(); !listed) {
          drivers::ShowFileRefusal(listed.error);
        } else if (nameTaken(file, *name)) {
          // A name the folder holds leaves everything as it was, without a box.
        } else if (IsPathAccepted(newPath) && moveFile(file.path().string(), newNative)) {
          SetNodeName(node, *name, platform::text::shownFileName(*name));
          // A look at the drive taken before the move would take the node for gone.
          ForgetDriveLooks(explorer::driveIndexOf(oldPath));
        }
      } else {
        // The driver reads the folder again: the renamed entry comes back as a node of its
        // new name and the node edited goes, taking the highlight to a neighbour. The
        // highlight stays with the entry renamed, which the commands then act on.
        const QPersistentModelIndex edited(m_tree->indexFromItem(node));
        const QPersistentModelIndex folder(m_tree->indexFromItem(node->parent()));
        RenameDeviceItem(oldPath, newPath, node);
        if (!edited.isValid() && folder.isValid())
          if (Node parent = m_tree->itemFromIndex(folder); parent != nullptr && parent->childCount() > 0)
            if (Node renamed = FindSibling(parent->child(0), *name)) m_tree->setCurrentItem(renamed);
      }
    }
  }
  if (m_labelEditDrive != -1) {
    PostFrameMessage(drivers::WM_DRIVE_DONE, m_labelEditDrive);
    m_labelEditDrive = -1;
  }
  // The path bar names the selection by the name it has now.
  if (Node current = m_tree->currentItem(); current != nullptr && !m_holdPathBar) ShowNodePath(current);
}

void CDriveViewEx::OnRClick(const QPoint& globalPos) {
  if (m_dragging) return;
  if (Node node = NodeAt(globalPos)) m_tree->setCurrentItem(node);
  CPopUpMenu menu;
  if (menu.LoadMenuA(static_cast<unsigned>(PopupMenuId())) == 0) return;
  menu.SetWindow(this);
  menu.Activate(globalPos, CPopUpMenu::TPM_RIGHTBUTTON);
}

CDriveViewEx::Node CDriveViewEx::NodeAt(const QPoint& globalPos) const {
  return m_tree->itemAt(m_tree->viewport()->mapFromGlobal(globalPos));
}

bool CDriveViewEx::OnKeyDown(QKeyEvent* event) {
  if (!m_dragging && m_dragOwner != nullptr && m_dragOwner != this) return m_dragOwner->OnKeyDown(event);
  if (m_dragging) {
    if (event->key() == Qt::Key_Shift) {
      if (!m_shiftHeld) {
        m_shiftHeld = true;
        m_preferredMode = DROP_MOVE;
        if ((m_allowedModes & DROP_MOVE) != 0) SetDragImageMode(DROP_MOVE);
      }
      return true;
    }
    if (event->key() == Qt::Key_Control) {
      m_ctrlHeld = true;
      return true;
    }
    return false;
  }
  if (event->key() == Qt::Key_Tab && m_dragOwner == nullptr) {
    if (CDriveViewEx* next = GetNextView()) next->Tree()->setFocus(Qt::TabFocusReason);
    return true;
  }
  if (event->key() == Qt::Key_Delete) {
    if ((GetNodeData(m_tree->currentItem()) & drivers::TID_CAN_DELETE) != 0) OnDelete();
    return true;
  }
  return false;
}

bool CDriveViewEx::OnKeyUp(QKeyEvent* event) {
  if (!m_dragging && m_dragOwner != nullptr && m_dragOwner != this) return m_dragOwner->OnKeyUp(event);
  if (!m_dragging) return false;
  if (event->key() == Qt::Key_Shift) {
    m_shiftHeld = false;
    m_preferredMode = DROP_COPY;
    if ((m_allowedModes & DROP_COPY) != 0) SetDragImageMode(DROP_COPY);
    return true;
  }
  if (event->key() == Qt::Key_Control) {
    m_ctrlHeld = false;
    return true;
  }
  return false;
}
