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

void RecentFileList::WriteList() const {
  for (int i = 0; i < size_; ++i) {
    const std::string value = i < static_cast<int>(files_.size()) ? files_[i] : std::string();
    const std::string entry = entryPrefix_ + std::to_string(i + 1);
    if (value.empty())
      registry::deleteProfileEntry(section_, entry);
    else
      registry::writeProfileString(section_, entry, value);
  }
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
