#pragma once
// The simulator's upload personality (with its file service) played in this process on the
// master end of a pseudo-terminal, so the upload library's calls reach a scripted instrument
// and real folders. silent(): the instrument stops answering (the line stays up); hangUp():
// the line goes.

#include "tools/instrument-simulator/UploadService.h"
#include "tools/testsupport/TestSupport.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace simulator::testing {

// The line settings the PC's end of the cable had when the instrument last read from it
// (read with tcgetattr on the instrument's end).
struct PeerLineSettings {
  unsigned baud = 0;
  int dataBits = 0;
  char parity = 'N';   // 'N', 'O', 'E'
  int stopBits = 0;    // 1 or 2
};

class InstrumentPeer {
 public:
  // ascii: when an object, the older instruments' ASCII command set (Engine.h's scenario)
  // answers the bytes that are no frame.
  InstrumentPeer(const nlohmann::json& upload, const nlohmann::json& files,
                 const nlohmann::json& ascii = nlohmann::json());
  ~InstrumentPeer();
  const std::string& slavePath() const { return pty_.slavePath(); }
  // The calls the service saw, "PC: FIL_Write #4" and so on.
  std::vector<std::string> transcript();
  int count(const std::string& call);
  void silent() { silent_ = true; }
  // The cable is pulled: the PC's end of the line hangs up (safe while the PC reads).
  void hangUp() { pty_.closeMaster(); }
  nlohmann::json state();
  // The ASCII set's state: "settings" holds what SET/n/v stored.
  nlohmann::json asciiState();
  PeerLineSettings lineSettings();

 private:
  void run();

  testsupport::PtyPair pty_;
  simulator::UploadService service_;
  std::mutex mutex_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> silent_{false};
  PeerLineSettings lineSettings_;
  std::thread thread_;
};

}  // namespace simulator::testing
