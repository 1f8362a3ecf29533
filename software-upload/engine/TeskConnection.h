#pragma once
// The serial link to the older instruments (port classes OstraB/D and Levra), without the
// upload library: the port opened through platform/serial with the instrument's settings,
// the instrument woken with "c" and identified (configuration 137 and "GET//WI13").
//
// CSensorConnection holds what every connection has (wait box, port number);
// CTeskConnection the serial link; COstraBConnection wakes the instrument.

#include "platform/serial/Port.h"
#include "settings/Records.h"
#include "software-upload/engine/WaitBoxPort.h"

#include <cstdint>
#include <memory>
#include <string>

namespace upload {

class CSensorConnection {
 public:
  CSensorConnection() = default;
  virtual ~CSensorConnection() = default;
  CSensorConnection(const CSensorConnection&) = delete;
  CSensorConnection& operator=(const CSensorConnection&) = delete;

  // Records the port number (index + 1); false when it is below 1.
  virtual bool Open(int portIndex, const SETTINGS& settings);
  int portNumber() const { return portNumber_; }

 protected:
  std::unique_ptr<IWaitBox> waitBox_;  // made on first use
  int portNumber_ = 0;
};

class CTeskConnection : public CSensorConnection {
 public:
  // Configures and opens the link, wakes the instrument twice (the port closed and opened
  // between) and identifies it; true when the instrument answered.
  bool Open(int portIndex, const SETTINGS& settings) override;
  // Reads configuration 137 and runs the identification exchange.
  virtual bool Identify();
  // Wakes the instrument; the plain link has no way to.
  virtual bool WakeUp(bool quiet);
  // Closes the port and hides the wait box; always false, so a failing step can return it.
  virtual bool Close();

  bool OpenPort();
  void ClosePort();
  // TeskQuery on this link's port and end mark into reply (capacity bytes).
  bool Query(const std::string& command, std::string& reply, std::size_t capacity, std::uint32_t waitMs, bool quiet);
  bool Query(const std::string& command, std::uint32_t waitMs, bool quiet);

  // The line settings Open took from the settings record; false when no port could have
  // them (a parity code beyond the driver's).
  bool GetLineSettings(platform::serial::LineSettings& line) const;

  bool portOpen() const { return portOpen_; }
  const std::string& portName() const { return portName_; }
  const std::string& endMark() const { return endMark_; }
  // The last reply of Query without a buffer of its own.
  const std::string& reply() const { return reply_; }

 protected:
  platform::serial::Port port_;
  bool portOpen_ = false;
  std::string portName_;
  std::string endMark_;
  std::uint32_t baudRate_ = 9600;
  std::uint8_t dataBits_ = 8;
  std::uint8_t parity_ = 0;    // the serial driver's code: 0 none, 1 odd, 2 even, 3 mark, 4 space
  std::uint8_t stopBits_ = 0;  // 0 one, 1 one and a half, 2 two
  std::string reply_;
};

class COstraBConnection : public CTeskConnection {
 public:
  // Shows the wait box, opens the port and sends "c" three times; true when the third was
  // answered.
  bool WakeUp(bool quiet) override;
};

}  // namespace upload
