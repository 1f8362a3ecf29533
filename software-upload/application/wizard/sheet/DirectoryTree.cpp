/*
 * Builds the tree in two ways that share FillSubfolders. ShowCurrentDirectory starts from the
 * current folder, lays down one open item per name in its path and lists the last; OnDblClk starts
 * from the current item, trims the tree around it, stores the new paths through PathChanged and
 * lists it. Paths and click decisions come from the items' data roles, not from their text or
 * icon. Only ShowCurrentDirectory changes folder_; a double-click just reports through
 * directoryChanged.
 */
#include "software-upload/application/wizard/sheet/DirectoryTree.h"

#include "platform/fs/DiskFile.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/Prompt.h"
#include "platform/strings/StringTable.h"
#include "platform/text/NameSeparators.h"
#include "platform/text/ShownName.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/PlatformReasons.h"
#include "platform/ui/ProgramLook.h"

#include <QStyle>

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fenlo {

namespace {

using platform::prompt::Buttons;
using platform::prompt::Icon;

// Empty pieces are dropped: "C:\PKG\A" gives "C:", "PKG" and "A", while "C:\" gives "C:" alone.
// The min caps the search at the string's end, so the last piece is taken whole and the next start
// ends the loop.
std::vector<std::string> splitAtBackslashes(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(platform::text::findNameSeparator(path, start), path.size());
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

CDirectoryTree::CDirectoryTree(CFenloCurrentFolder& folder, QWidget* parent)
    : QTreeWidget(parent),
      folder_(folder),
      closedPicture_(style()->standardIcon(QStyle::SP_DirClosedIcon)),
      openPicture_(style()->standardIcon(QStyle::SP_DirOpenIcon)) {
  setHeaderHidden(true);
  setColumnCount(1);
  // The double-click is the tree's own: Qt's toggle after it would collapse the folder it
  // just listed, and the next double-click would list its subfolders again.
  setExpandsOnDoubleClick(false);
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { OnDblClk(); });
}

// The bytes are kept beside the shown text because the two can differ; ItemName reads the bytes,
// and both path builders rest on it. Without spelt the name is shown with no regard to a twin.
QTreeWidgetItem* CDirectoryTree::AddItem(QTreeWidgetItem* parent, const std::string& name, bool open,
                                         const std::function<bool(const std::string&)>& spelt) {
  auto* item = parent == nullptr ? new QTreeWidgetItem(this) : new QTreeWidgetItem(parent);
  item->setText(0, spelt ? platform::text::shownFileNameBeside(name, spelt) : platform::text::shownFileName(name));
  item->setData(0, kNameRole, QByteArray::fromStdString(name));
  SetImage(item, open);
  return item;
}

std::string CDirectoryTree::ItemName(const QTreeWidgetItem* item) {
  return item->data(0, kNameRole).toByteArray().toStdString();
}

QString CDirectoryTree::GetShownPath() const { return platform::text::shownFileName(path_); }

// Role and icon must change together: OnDblClk judges a folder by the role, so changing the icon
// alone would make the click act on the old state.
void CDirectoryTree::SetImage(QTreeWidgetItem* item, bool open) {
  item->setData(0, kImageRole, open ? kOpen : kClosed);
  item->setIcon(0, open ? openPicture_ : closedPicture_);
}

// A success stores the shown folder's letter in drive_, so a later call goes to that drive's root
// if it is mapped, even without a new SetDrive. When the folder cannot be read, path_, native_ and
// drive_ keep their former values.
bool CDirectoryTree::ShowCurrentDirectory() {
  if (drive_ != kNoDrive) {
    if (const auto drive = platform::fs::drive(drive_)) folder_.Change(drive->folder);
    clear();
  }
  std::string current = folder_.DisplayText();
  if (current.size() < 2 || current[1] != ':') {
    platform::prompt::show("The current folder cannot be read.", "GetLastError", Icon::Error);
    return false;
  }
  if (current.size() == 2) current += '\\';  // a root as the system reports it
  path_ = current;
  native_ = folder_.Get() ? folder_.Get()->string() : std::string();
  drive_ = current.front();
  clear();
  QTreeWidgetItem* last = nullptr;
  for (const std::string& part : splitAtBackslashes(current)) {
    QTreeWidgetItem* item = AddItem(last, part, true);
    if (last != nullptr) last->setExpanded(true);
    last = item;
  }
  if (last == nullptr) return false;
  last->setExpanded(true);
  setCurrentItem(last);
  FillSubfolders(last);
  return true;
}

// The names are gathered from the item up to the root and joined in reverse: for "C:\PKG\A" they
// are A, PKG, C:, and the result is the folder of drive C, then PKG, then A. It is empty for a
// null item or when the root names no mapped drive.
std::string CDirectoryTree::GetItemNative(const QTreeWidgetItem* item) {
  if (item == nullptr) return std::string();
  std::vector<std::string> names;
  const QTreeWidgetItem* root = item;
  for (const QTreeWidgetItem* up = item; up != nullptr; up = up->parent()) {
    names.push_back(ItemName(up));
    root = up;
  }
  const std::string drive = ItemName(root);
  const std::optional<platform::fs::Drive> mapped =
      drive.size() >= 2 && drive[1] == ':' ? platform::fs::drive(drive[0]) : std::nullopt;
  if (!mapped) return std::string();
  std::filesystem::path native = mapped->folder;
  // Below the root, each item's own bytes: a folder named "x\y" is one name, never y in x.
  for (auto it = std::next(names.rbegin()); it != names.rend(); ++it) native /= *it;
  return native.string();
}

// On failure it returns before adding or expanding anything, so a later double-click on the item
// tries the listing again.
void CDirectoryTree::FillSubfolders(QTreeWidgetItem* item) {
  const std::string native = GetItemNative(item);
  const std::string path = GetItemPath(item);
  std::error_code error;
  std::filesystem::directory_iterator it(native.empty() ? std::filesystem::path() : std::filesystem::path(native),
                                         error);
  if (native.empty() || error) {
    // The folder keeps no children; the user is told which folder and why, in the program's
    // language.
    const std::string why = native.empty() ? std::string("no drive holds it") : error.message();
    platform::prompt::show(
        platform::strings::insertArgs(platform::ui::InProgramLanguage("The folders of %1 cannot be listed: %2",
                                                                      "无法列出 %1 中的文件夹：%2"),
                                      {native.empty() ? platform::text::shownName(path) : platform::fs::shownPath(native),
                                       platform::ui::shownReason(why)}),
        std::string(), Icon::Warning);
    return;
  }
  std::vector<std::pair<QString, std::string>> names;
  // An entry whose type cannot be read counts as no folder and is skipped. An error while
  // advancing ends the loop without a message, and the names read so far are still listed.
  for (std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    if (!it->is_directory(kind)) continue;
    const std::string name = it->path().filename().string();
    names.emplace_back(platform::text::shownFileName(name), name);
  }
  std::sort(names.begin(), names.end(),
            [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
  // A folder named in GBK bytes beside its UTF-8 twin is told apart, "测量 (GBK)".
  std::unordered_set<std::string> spellings;
  // The set must hold every name before the first item is added, since a twin may sort after the
  // name it affects.
  for (const auto& entry : names) spellings.insert(entry.second);
  const auto spelt = [&spellings](const std::string& name) { return spellings.count(name) != 0; };
  for (const auto& [shown, name] : names) AddItem(item, name, false, spelt);
  item->setExpanded(true);
}

std::string CDirectoryTree::GetItemPath(const QTreeWidgetItem* item) {
  if (item == nullptr) return std::string();
  std::string path = ItemName(item);
  for (const QTreeWidgetItem* up = item->parent(); up != nullptr; up = up->parent()) path = ItemName(up) + "\\" + path;
  return path;
}

// Both paths are stored before the signal is queued, so a listener that asks for them gets the new
// folder, even if listing it then fails.
void CDirectoryTree::PathChanged(const QTreeWidgetItem* item) {
  path_ = GetItemPath(item);
  native_ = GetItemNative(item);
  QMetaObject::invokeMethod(this, &CDirectoryTree::directoryChanged, Qt::QueuedConnection);
}

// An expanded item with an open first child is an ancestor in the chain: removing that child drops
// the whole branch below it, and the item is then listed afresh. An expanded item without children
// is simply listed again.
void CDirectoryTree::OnDblClk() {
  QTreeWidgetItem* item = currentItem();
  if (item == nullptr) return;
  if (item->isExpanded()) {
    if (item->childCount() > 0) {
      const int image = item->child(0)->data(0, kImageRole).toInt();
      if (image == kClosed || image == kClosedSelected) return;  // it lists its subfolders already
      delete item->takeChild(0);
    }
  } else {
    SetImage(item, true);
    if (QTreeWidgetItem* parent = item->parent()) {
      // Counting down keeps the indexes still to be visited valid as children are taken out.
      // takeChild hands over ownership, hence the delete.
      for (int i = parent->childCount() - 1; i >= 0; --i) {
        if (parent->child(i) != item) delete parent->takeChild(i);
      }
    }
  }
  PathChanged(item);
  FillSubfolders(item);
}

}  // namespace fenlo
