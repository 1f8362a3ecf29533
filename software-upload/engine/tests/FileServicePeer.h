#pragma once
// The simulator's file service played in this process on the master end of a pseudo-terminal
// registered as COM3, so the upload library's file calls reach real folders.

#include "tools/instrument-simulator/FileService.h"
#include "tools/testsupport/TestSupport.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace upload::testing {

class FileServicePeer {
 public:
  explicit FileServicePeer(const nlohmann::json& config);
  ~FileServicePeer();
  const std::string& slavePath() const { return pty_.slavePath(); }
  // The calls the service saw, "PC: FIL_Write #4" and so on.
  std::vector<std::string> transcript();
  int count(const std::string& call);

 private:
  void run();

  testsupport::PtyPair pty_;
  simulator::FileService service_;
  std::mutex mutex_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace upload::testing
