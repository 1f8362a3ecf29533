/*
 * Owns one block whose size alone tells whether it came from calloc or mmap, so Allocate and Free
 * must split at the same page size. Copies are deep, and a copy whose allocation fails is empty.
 */
#include "Components/Basics/MemoryBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

unsigned long CMemoryBuffer::PageSize() {
  static const unsigned long pageSize = [] {
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<unsigned long>(size) : 4096ul;
  }();
  return pageSize;
}

CMemoryBuffer::CMemoryBuffer() { PageSize(); }

CMemoryBuffer::CMemoryBuffer(const CMemoryBuffer& other) { Assign(other); }

CMemoryBuffer& CMemoryBuffer::operator=(const CMemoryBuffer& other) {
  if (this != &other) Assign(other);
  return *this;
}

CMemoryBuffer::~CMemoryBuffer() { Free(); }

int CMemoryBuffer::Allocate(unsigned long n) {
  if (n == 0) return 0;
  // With 4096-byte pages, a 10000-byte block is kept for 6000 bytes but replaced for 5000.
  if (n <= size_ && (size_ < PageSize() || n > size_ / 2)) return 1;
  Free();
  void* block = nullptr;
  if (n < PageSize()) {
    block = std::calloc(n, 1);
  } else {
    block = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) block = nullptr;  // fresh anonymous pages are zero already
  }
  if (!block) return 0;
  data_ = static_cast<unsigned char*>(block);
  size_ = n;
  return 1;
}

void CMemoryBuffer::Free() {
  if (data_) {
    if (size_ < PageSize()) std::free(data_);
    else ::munmap(data_, size_);
  }
  data_ = nullptr;
  size_ = 0;
}

void CMemoryBuffer::ZeroMem() {
  if (data_) std::memset(data_, 0, size_);
}

void CMemoryBuffer::Assign(const CMemoryBuffer& other) {
  Free();
  // Free has already run, so other must not be this object; operator= checks that.
  if (other.data_ && Allocate(other.size_)) std::memcpy(data_, other.data_, size_);
}
