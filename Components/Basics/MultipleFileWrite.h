#pragma once
// Several output files written side by side and joined into the first one at the end.
// Copies share the outputs; a file is closed once, by whichever copy closes the set.

#include "Components/Basics/FileWriteBuffer.h"
#include "Components/Basics/WinTypes.h"

#include <memory>
#include <vector>

class CMultipleFileWrite {
 public:
  CMultipleFileWrite() = default;
  CMultipleFileWrite(const CMultipleFileWrite&) = default;
  CMultipleFileWrite& operator=(const CMultipleFileWrite&) = default;
  ~CMultipleFileWrite();

  // Opens one more output (no header; listings as CFileWriteBuffer::Open); its index, or -1
  // when it cannot be opened.
  long Add(const CString& name, unsigned long bufferSize, int createNew, platform::fs::FolderListings* listings = nullptr);
  // nullptr outside the set.
  CFileWriteBuffer* GetFile(long index);
  // Appends every further file, in index order, to file 0 and closes it; the further files
  // stay on disk. 0 when a byte could not be joined. The set is empty afterwards.
  int Close();
  // The errno of the write that failed the last Close, 0 when none did.
  int GetCloseError() const { return closeError_; }

 private:
  void Clear();
  std::vector<std::shared_ptr<CFileWriteBuffer>> files_;
  int closeError_ = 0;
};
