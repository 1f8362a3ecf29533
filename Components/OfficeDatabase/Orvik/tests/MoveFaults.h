#pragma once
// What a move meets between two devices, brought about without a file system of the test's
// own, for machines where none can be mounted (user namespaces forbidden): while a MoveFaults
// lives, a rename from either folder into the other fails with EXDEV, as between two devices,
// and removing a file it names fails with the error given (a card mounted read-only, a file
// in use). The test program's own rename and unlink stand in for the C library's.

#include <string>
#include <vector>

namespace orvik::test {

class MoveFaults {
 public:
  MoveFaults(std::string fromFolder, std::string toFolder);
  ~MoveFaults();
  MoveFaults(const MoveFaults&) = delete;
  MoveFaults& operator=(const MoveFaults&) = delete;

  // Removing path (or any file inside it, for a folder) fails with error.
  void failRemoving(std::string path, int error);
};

}  // namespace orvik::test
