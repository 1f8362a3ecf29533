#pragma once
// One Linkor connection on a serial port: a request goes out, its reply comes back, with the
// retries and time-outs of README.md. The client's calls stand on it.

#include "maker/lkr106/Frame.h"
#include "platform/serial/Port.h"

#include <cstdint>
#include <string>

namespace lkr106 {

class Session {
 public:
  // Opens the port (8N1 at baudRate); a failure gives kPortFailed and error names why.
  short open(const std::string& portName, std::uint32_t baudRate, std::string& error);
  void close();
  bool broken() const { return broken_; }
  void setTimeoutSeconds(int seconds) { timeoutSeconds_ = seconds; }

  // Sends the request and waits for its reply, trying again (same SEQ) up to retries times
  // when the reply is damaged or missing. The reply's status is the result; rest gets the
  // reply payload after the status. A broken line gives kLineBroken.
  short exchange(std::uint8_t type, const std::string& payload, std::string& rest, int retries = 3);

 private:
  enum class Attempt { Reply, Silent, Damaged, Broken };
  Attempt attempt(const std::string& request, std::uint8_t seq, std::uint8_t type, Frame& reply);
  // Reads until the line has been quiet for the gap; false when it broke.
  bool drain();

  platform::serial::Port port_;
  std::uint8_t seq_ = 0;
  int timeoutSeconds_ = 3;
  bool broken_ = false;
};

}  // namespace lkr106
