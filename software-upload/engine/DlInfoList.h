#pragma once
// CDlInfoList: the descriptors of the files chosen for one upload, in the order of the file
// list string ("folder>name1>name2…", or one whole path without '>'). It owns them.

#include "software-upload/engine/DlInfoObject.h"
#include "software-upload/engine/UploadPaths.h"

#include <memory>
#include <string>
#include <vector>

namespace upload {

class CDlInfoList {
 public:
  // Reads one descriptor per file; stops at the first file whose read gives 2 or 3 and
  // returns that (its descriptor is dropped, those before it stay). 0 when all were read.
  // Each file is read from its disk path when diskPaths carries one.
  int ReadFileList(const std::string& fileList, const UploadDiskPaths& diskPaths = {});
  // The number of '>' characters, or 1 when there is none.
  static int CountFiles(const std::string& fileList);
  // The folder, a backslash and the n-th name (n from 1); the string itself without '>'.
  static std::string GetFilePathAt(const std::string& fileList, int n);

  void Append(std::unique_ptr<CDlInfoObject> descriptor) { items_.push_back(std::move(descriptor)); }
  int GetCount() const { return static_cast<int>(items_.size()); }
  CDlInfoObject* GetAt(int index) const { return items_[static_cast<std::size_t>(index)].get(); }

 private:
  std::vector<std::unique_ptr<CDlInfoObject>> items_;
};

}  // namespace upload
