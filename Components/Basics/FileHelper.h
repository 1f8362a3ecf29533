#pragma once
// A line-oriented text file plus static folder utilities: create a folder with its missing
// parents, delete a folder or the files in it, list the files that match a pattern. Paths
// may use either separator; nothing here ever follows a symbolic link when deleting.

#include "Components/Basics/WinTypes.h"

#include <chrono>
#include <memory>
#include <vector>

// What a file search compares against: the name pattern, and files last written before
// lastWriteTime (the clock's epoch stands for "no time": no file matches then).
struct FindFileFilter {
  CString fileName;
  std::chrono::system_clock::time_point lastWriteTime{};
};

class CFileHelper {
 public:
  CFileHelper() = default;
  CFileHelper(const char* name, bool create, bool truncate);
  // Copies refer to the same file; it is closed when the last of them closes or goes.
  CFileHelper(const CFileHelper&) = default;
  CFileHelper& operator=(const CFileHelper&) = default;
  virtual ~CFileHelper();

  // See Qmt::OpenTextFile for create and truncate.
  bool OpenFile(const char* name, bool create, bool truncate);
  void CloseFile(bool flush);
  bool Read(unsigned char* buffer, unsigned long count);
  // False when not open or a byte could not be written.
  bool WriteLine(const char* text, bool timeStamp, bool newLine);
  // The descriptor, or Qmt::kInvalidTextFile.
  int GetHandle() const;

  // True when the folder exists afterwards: it and every missing level above it are created
  // (a relative path below the current folder; a one-character name is a folder like any
  // other). False for null, empty or 260 characters and more, and when a level cannot be made.
  static bool DirectoryCreate(const char* path);
  // Unless onlyIfEmpty, deletes the folder's content first (links removed, never followed).
  // False, with nothing deleted, when path names no folder (a file, a link, nothing).
  static bool DirectoryDelete(const char* path, int onlyIfEmpty);
  // Deletes the entries of folder matching filter's name (all without a filter); with a
  // filter only files written before its time. Recursive: matching subfolders are emptied
  // the same way and removed, except those listed in protectedFolders (case ignored). A file
  // this or another program holds stays, as Windows refuses to delete an open file.
  static bool DeleteFiles(const char* folder, const FindFileFilter* filter, bool recursive,
                          std::vector<CString>* protectedFolders);
  // Appends the names (without folder, sorted) of the files of folder matching mask; true
  // when at least one was found. Subfolders are not searched.
  static bool FindFiles(const CString& folder, const CString& mask, std::vector<CString>* names);

 private:
  struct OpenFileHandle;
  std::shared_ptr<OpenFileHandle> file_;
};
