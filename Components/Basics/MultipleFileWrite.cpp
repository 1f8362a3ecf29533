/*
 * Collects open outputs behind shared pointers, so copies of a set refer to the same files, and
 * joins them on Close or destruction.
 */
#include "Components/Basics/MultipleFileWrite.h"

CMultipleFileWrite::~CMultipleFileWrite() { Close(); }

long CMultipleFileWrite::Add(const CString& name, unsigned long bufferSize, int createNew,
                             platform::fs::FolderListings* listings) {
  auto file = std::make_shared<CFileWriteBuffer>();
  // A file that fails to open is never stored, so indexes stay consecutive.
  if (!file->Open(name, bufferSize, createNew, 0, nullptr, listings)) return -1;
  files_.push_back(std::move(file));
  return static_cast<long>(files_.size()) - 1;
}

CFileWriteBuffer* CMultipleFileWrite::GetFile(long index) {
  if (index < 0 || static_cast<std::size_t>(index) >= files_.size()) return nullptr;
  return files_[static_cast<std::size_t>(index)].get();
}

int CMultipleFileWrite::Close() {
  int ok = 1;
  closeError_ = 0;
  if (!files_.empty()) {
    CFileWriteBuffer& first = *files_.front();
    // A failed append does not end the loop; later files are still joined.
    for (std::size_t i = 1; i < files_.size(); ++i)
      if (!first.Append(files_[i].get())) ok = 0;
    if (!first.Close()) ok = 0;
    // Read before Clear, which may destroy the first file.
    if (!ok) closeError_ = first.GetLastWriteError();
  }
  Clear();
  return ok;
}

void CMultipleFileWrite::Clear() {
  for (auto& file : files_)
    if (file.use_count() == 1) file->Close();
  files_.clear();
}
