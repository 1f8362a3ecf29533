#include "software-upload/application/wizard/sheet/DirectoryTree.h"

#include "platform/fs/DriveMap.h"
#include "platform/prompt/Prompt.h"

#include <QStyle>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fenlo {

namespace {

using platform::prompt::Buttons;
using platform::prompt::Icon;

std::vector<std::string> splitAtBackslashes(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('\\', start), path.size());
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

CDirectoryTree::CDirectoryTree(CFenloCurrentFolder& folder, QWidget* parent) : QTreeWidget(parent), folder_(folder) {
  setHeaderHidden(true);
  setColumnCount(1);
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { OnDblClk(); });
}

void CDirectoryTree::SetImage(QTreeWidgetItem* item, bool open) {
  item->setData(0, kImageRole, open ? kOpen : kClosed);
  item->setIcon(0, style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
}

bool CDirectoryTree::ShowCurrentDirectory() {
  if (drive_ != kNoDrive) {
    if (const auto drive = platform::fs::drive(drive_)) folder_.Change(drive->folder);
    clear();
  }
  std::string current = folder_.DisplayText();
  if (current.size() < 2 || current[1] != ':') {
    platform::prompt::show("The current folder cannot be read.", "GetLastError", Buttons::Ok, Icon::Error);
    return false;
  }
  if (current.size() == 2) current += '\\';  // a root as the system reports it
  path_ = current;
  drive_ = current.front();
  clear();
  QTreeWidgetItem* last = nullptr;
  for (const std::string& part : splitAtBackslashes(current)) {
    auto* item = last == nullptr ? new QTreeWidgetItem(this) : new QTreeWidgetItem(last);
    item->setText(0, QString::fromStdString(part));
    SetImage(item, true);
    if (last != nullptr) last->setExpanded(true);
    last = item;
  }
  if (last == nullptr) return false;
  last->setExpanded(true);
  setCurrentItem(last);
  FillSubfolders(current, last);
  return true;
}

void CDirectoryTree::FillSubfolders(const std::string& path, QTreeWidgetItem* item) {
  const std::string native = platform::fs::driveToNative(path);
  std::error_code error;
  std::filesystem::directory_iterator it(native.empty() ? std::filesystem::path() : std::filesystem::path(native),
                                         error);
  if (native.empty() || error) {
    platform::prompt::show("FindFirstFile() returned INVALID_HANDLE_VALUE", "DEBUG", Buttons::Ok, Icon::None);
    return;
  }
  std::vector<QString> names;
  for (std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    if (it->is_directory(kind)) names.push_back(QString::fromStdString(it->path().filename().string()));
  }
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  for (const QString& name : names) {
    auto* child = new QTreeWidgetItem(item);
    child->setText(0, name);
    SetImage(child, false);
  }
  item->setExpanded(true);
}

std::string CDirectoryTree::GetItemPath(const QTreeWidgetItem* item) {
  if (item == nullptr) return std::string();
  std::string path = item->text(0).toStdString();
  for (const QTreeWidgetItem* up = item->parent(); up != nullptr; up = up->parent()) {
    path = up->text(0).toStdString() + "\\" + path;
  }
  return path;
}

void CDirectoryTree::PathChanged(const QTreeWidgetItem* item) {
  path_ = GetItemPath(item);
  QMetaObject::invokeMethod(this, &CDirectoryTree::directoryChanged, Qt::QueuedConnection);
}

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
      for (int i = parent->childCount() - 1; i >= 0; --i) {
        if (parent->child(i) != item) delete parent->takeChild(i);
      }
    }
  }
  PathChanged(item);
  FillSubfolders(path_, item);
}

}  // namespace fenlo
