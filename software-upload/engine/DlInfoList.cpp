/*
 * Splits a file list string into single paths and reads one descriptor for each, stopping at the
 * first failure.
 */
#include "software-upload/engine/DlInfoList.h"

#include <algorithm>

namespace upload {

int CDlInfoList::CountFiles(const std::string& fileList) {
  const auto marks = std::count(fileList.begin(), fileList.end(), '>');
  return marks == 0 ? 1 : static_cast<int>(marks);
}

std::string CDlInfoList::GetFilePathAt(const std::string& fileList, int n) {
  const std::size_t first = fileList.find('>');
  if (first == std::string::npos) return fileList;
  std::size_t start = first;
  // From the first mark, n - 1 further steps reach the n-th: "C:\DATA>a>b" with n 2 gives
  // "C:\DATA\b". An n beyond the last mark leaves the name empty, so the path ends in the
  // backslash.
  for (int i = 1; i < n && start != std::string::npos; ++i) start = fileList.find('>', start + 1);
  std::string name;
  if (start != std::string::npos) {
    const std::size_t end = fileList.find('>', start + 1);
    name = fileList.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
  }
  return fileList.substr(0, first) + "\\" + name;
}

int CDlInfoList::ReadFileList(const std::string& fileList, const UploadDiskPaths& diskPaths) {
  const int count = CountFiles(fileList);
  for (int n = 1; n <= count; ++n) {
    auto descriptor = std::make_unique<CDlInfoObject>();
    const std::string path = GetFilePathAt(fileList, n);
    const int result = descriptor->ReadFileHeader(path, UploadDiskPath(path, diskPaths));
    if (result != 0) return result;
    // A second call appends to the descriptors already held; nothing is cleared first.
    items_.push_back(std::move(descriptor));
  }
  return 0;
}

}  // namespace upload
