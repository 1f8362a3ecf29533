#include "platform/ui/RecentFileList.h"

#include "platform/registry/AppProfile.h"

#include <algorithm>

namespace platform::ui {

RecentFileList::RecentFileList(int size, std::string section, std::string entryPrefix)
    : size_(size), section_(std::move(section)), entryPrefix_(std::move(entryPrefix)) {}

void RecentFileList::ReadList() {
  files_.clear();
  for (int i = 1; i <= size_; ++i) {
    std::string path = registry::getProfileString(section_, entryPrefix_ + std::to_string(i), "");
    if (!path.empty() && std::find(files_.begin(), files_.end(), path) == files_.end()) files_.push_back(path);
  }
}

bool RecentFileList::WriteList() const {
  // One change for the whole list: one wait for a lock another program holds, and a write
  // that fails or is cancelled leaves the old list whole.
  std::vector<std::pair<std::string, std::optional<std::string>>> entries;
  for (int i = 0; i < size_; ++i) {
    std::optional<std::string> value;
    if (i < static_cast<int>(files_.size()) && !files_[i].empty()) value = files_[i];
    entries.emplace_back(entryPrefix_ + std::to_string(i + 1), std::move(value));
  }
  return registry::writeProfileStrings(section_, entries);
}

void RecentFileList::Add(const std::string& path) {
  if (path.empty() || size_ <= 0) return;
  files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
  files_.insert(files_.begin(), path);
  if (static_cast<int>(files_.size()) > size_) files_.resize(size_);
}

void RecentFileList::Remove(int index) {
  if (index >= 0 && index < static_cast<int>(files_.size())) files_.erase(files_.begin() + index);
}

}  // namespace platform::ui
