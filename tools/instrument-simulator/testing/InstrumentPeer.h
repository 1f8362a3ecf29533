#pragma once
// The simulator's upload personality (with its file service) played in this process on the
// master end of a pseudo-terminal, so the upload library's calls reach a scripted instrument
// and real folders. silent(): the instrument stops answering (the line stays up).

#include "tools/instrument-simulator/UploadService.h"
#include "tools/testsupport/TestSupport.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace simulator::testing {

class InstrumentPeer {
 public:
  InstrumentPeer(const nlohmann::json& upload, const nlohmann::json& files);
  ~InstrumentPeer();
  const std::string& slavePath() const { return pty_.slavePath(); }
  // The calls the service saw, "PC: FIL_Write #4" and so on.
  std::vector<std::string> transcript();
  int count(const std::string& call);
  void silent() { silent_ = true; }
  nlohmann::json state();

 private:
  void run();

  testsupport::PtyPair pty_;
  simulator::UploadService service_;
  std::mutex mutex_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> silent_{false};
  std::thread thread_;
};

}  // namespace simulator::testing
