#pragma once
// One Linkor connection on a serial port: a request goes out, its reply comes back, with the
// retries and time-outs of README.md. The client's calls stand on it.

#include "maker/lkr106/Frame.h"
#include "platform/serial/Port.h"

#include <cstdint>
#include <functional>
#include <string>

namespace lkr106 {

class Session {
 public:
  // Opens the port (8N1 at baudRate); a failure gives kPortFailed and error names why.
  short open(const std::string& portName, std::uint32_t baudRate, std::string& error);
  void close();
  bool broken() const { return broken_; }
  void setTimeoutSeconds(int seconds) { timeoutSeconds_ = seconds; }
  // Asked while a reply's first byte is awaited (every 100 ms on the process clock): true
  // abandons the wait and the exchange gives kAbandoned without trying again. Empty: none.
  void setAbandonCheck(std::function<bool()> check) { abandon_ = std::move(check); }

  // Sends the request and waits for its reply, trying again (same SEQ) up to retries times
  // when the reply is damaged or missing. The reply's status is the result; rest gets the
  // reply payload after the status. A broken line gives kLineBroken; a wait abandoned
  // through the abandon check gives kAbandoned.
  short exchange(std::uint8_t type, const std::string& payload, std::string& rest, int retries = 3);

 private:
  enum class Attempt { Reply, Silent, Damaged, Broken, Abandoned };
  Attempt attempt(const std::string& request, std::uint8_t seq, std::uint8_t type, Frame& reply);
  // Reads until the line has been quiet for the gap; false when it broke.
  bool drain();
  // Reads what arrives within waitMs; with an abandon check, in slices between which it is
  // asked. Silent when nothing came, Abandoned when the check said so.
  Attempt awaitBytes(std::uint32_t waitMs, std::string& got);

  platform::serial::Port port_;
  std::uint8_t seq_ = 0;
  int timeoutSeconds_ = 3;
  bool broken_ = false;
  std::function<bool()> abandon_;
};

}  // namespace lkr106
