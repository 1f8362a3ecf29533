#pragma once
// Files that are not regular files, for tests of the readers and savers of outside files:
// a FIFO nobody writes to, a unix-domain socket file, and the check a test makes before it
// goes near a device such as /dev/full or /dev/zero.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// Makes a FIFO at path (no process ever writes to it) and returns path; throws on failure.
std::string makeFifo(const std::string& path);
// Binds a unix-domain socket at path, closes the socket (the file stays) and returns path;
// throws on failure.
std::string makeSocketFile(const std::string& path);
// Guards a test against hanging in a writer's open of the FIFO at path: after waitFor, unless
// the object went first, it opens the FIFO for reading (which lets a blocked writer on) and
// drains it until the object goes. rescued() says whether it had to: the code under test
// waited on the FIFO, and the test fails instead of hanging.
class FifoRescue {
 public:
  FifoRescue(std::string path, std::chrono::milliseconds waitFor);
  ~FifoRescue();
  FifoRescue(const FifoRescue&) = delete;
  FifoRescue& operator=(const FifoRescue&) = delete;
  bool rescued() const;

 private:
  void run();

  std::string path_;
  std::chrono::milliseconds waitFor_;
  mutable std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  bool rescued_ = false;
  std::thread thread_;
};

// True only for an existing character device. A test checks this before it uses a device,
// and then only reads it or writes through it, never names it as a file to save or delete.
bool isCharacterDevice(const std::string& path);

}  // namespace testsupport
