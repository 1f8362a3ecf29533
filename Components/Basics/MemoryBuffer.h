#pragma once
// One block of memory: from the heap below one page, as whole pages of its own above.
// A block is reused for a smaller request unless it is a page or more and more than twice
// as large as needed.

class CFileWriteBuffer;

class CMemoryBuffer {
 public:
  CMemoryBuffer();
  CMemoryBuffer(const CMemoryBuffer& other);
  CMemoryBuffer& operator=(const CMemoryBuffer& other);
  ~CMemoryBuffer();

  // A zeroed block of n bytes (or the present one, unchanged, when it is kept); 0 for n = 0
  // (nothing changes) or when no memory could be had (the block is then gone).
  int Allocate(unsigned long n);
  void Free();
  void ZeroMem();
  unsigned long GetSize() const { return size_; }

  // The system's page size, asked for once.
  static unsigned long PageSize();

 protected:
  void Assign(const CMemoryBuffer& other);

 private:
  friend class CFileWriteBuffer;
  unsigned char* data_ = nullptr;
  unsigned long size_ = 0;
};
