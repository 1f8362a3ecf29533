#pragma once
// A full file system brought about without one of the test's own, for machines where no tmpfs
// can be mounted (user namespaces forbidden, threads sharing the file-system context): while a
// NoSpaceLeft lives, every write into a regular file inside its folder (write, pwrite, writev,
// copy_file_range) fails with ENOSPC, as on a disk with no byte free; files are still made,
// and what was written before stays. The test program's own write functions stand in for the C library's
// (only calls from outside the C library are seen: its buffered streams write through its
// own). One may live at a time.

#include <string>

namespace testsupport {

class NoSpaceLeft {
 public:
  explicit NoSpaceLeft(std::string folder);
  ~NoSpaceLeft();
  NoSpaceLeft(const NoSpaceLeft&) = delete;
  NoSpaceLeft& operator=(const NoSpaceLeft&) = delete;
  // The writes it failed so far.
  int failed() const;
};

}  // namespace testsupport
