#include "platform/fs/ReplaceRules.h"

#include <string>
#include <sys/stat.h>

namespace platform::fs {

SourceFiles::SourceFiles(std::initializer_list<std::string_view> paths) {
  for (std::string_view path : paths) add(path);
}

SourceFiles readsNothing() { return SourceFiles(SourceFiles::Nothing{}); }

void SourceFiles::add(std::string_view path) {
  struct stat st {};
  if (::stat(std::string(path).c_str(), &st) == 0) add(st.st_dev, st.st_ino);
}

void SourceFiles::add(dev_t device, ino_t inode) {
  if (!files_) {
    files_ = std::make_shared<std::set<std::pair<dev_t, ino_t>>>();
  } else if (files_.use_count() > 1) {
    files_ = std::make_shared<std::set<std::pair<dev_t, ino_t>>>(*files_);
  }
  files_->emplace(device, inode);
}

bool SourceFiles::contains(dev_t device, ino_t inode) const {
  return files_ && files_->count({device, inode}) > 0;
}

ReplaceRules userDocument(SourceFiles sources) {
  return ReplaceRules(LinkAtTarget::UpdateNamedFile, ExistingTarget::Replace, std::move(sources));
}

ReplaceRules intoFolder(SourceFiles sources) {
  return ReplaceRules(LinkAtTarget::Replace, ExistingTarget::Replace, std::move(sources));
}

ReplaceRules intoFolder(SourceFiles sources, ExistingTarget existing) {
  return ReplaceRules(LinkAtTarget::Replace, existing, std::move(sources));
}

}  // namespace platform::fs
