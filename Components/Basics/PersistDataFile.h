#pragma once
// The images of several IPersistData objects kept together in one file: a 2-byte version
// word 3, then each object's image in array order, back to back. The file stays open,
// unshared, between calls, so a second holder (in any process) cannot open it meanwhile.

#include "Components/Basics/IPersistData.h"
#include "Components/Basics/WinTypes.h"

#include <cstddef>
#include <cstdint>

class CPersistDataFile {
 public:
  static constexpr int kVersion = 3;

  // A name without a folder refers to the file of that name beside the running program.
  // Opens the file when it exists.
  explicit CPersistDataFile(const CString& fileName);
  // Take over the source's open file; the source keeps only its name.
  CPersistDataFile(CPersistDataFile& source);
  CPersistDataFile& operator=(CPersistDataFile& source);
  CPersistDataFile(const CPersistDataFile&) = delete;
  CPersistDataFile& operator=(const CPersistDataFile&) = delete;
  ~CPersistDataFile();

  // 1 when every image was written; 0 otherwise, with the old file as it was. The new file
  // replaces the old one whole. Objects of total size 0 delete the file.
  int Save(IPersistData** objects, unsigned long count);
  // 1 when the file was read (a file of another version is deleted and also gives 1);
  // 0 when there is no file, it is too short for the objects' images or an object refuses
  // its image (the objects before it keep what they read).
  int Load(IPersistData** objects, unsigned long count);
  void Delete();

  const CString& fileName() const { return fileName_; }
  bool isOpen() const { return fd_ >= 0; }

 private:
  bool open();
  bool replaceWith(const std::uint8_t* image, std::size_t size);
  void close();

  int fd_ = -1;
  CString fileName_;
};
