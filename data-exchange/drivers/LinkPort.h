#pragma once
// The port a link runs on: one byte per read, whole writes, a purge. SerialLinkPort is the
// real one over platform/serial with the link's time-outs (a single-byte read gives up
// after about 4 s); tests may give a scripted one.

#include "data-exchange/drivers/LinkMachine.h"
#include "platform/serial/Port.h"

#include <string>

namespace drivers {

class LinkPort {
 public:
  virtual ~LinkPort() = default;
  virtual const std::string& name() const = 0;
  virtual ReadOutcome readByte(char& byte) = 0;
  // False when the write failed or was short; errorCode then holds errno (0 when short).
  virtual bool write(const std::string& bytes, int& errorCode) = 0;
  virtual void purge() = 0;
};

class SerialLinkPort : public LinkPort {
 public:
  // Opens and configures; error names the port and what failed.
  platform::serial::Status open(const std::string& name, const platform::serial::LineSettings& settings);
  const std::string& name() const override { return name_; }
  ReadOutcome readByte(char& byte) override;
  bool write(const std::string& bytes, int& errorCode) override;
  void purge() override;
  void close() { port_.close(); }

 private:
  platform::serial::Port port_;
  std::string name_;
};

}  // namespace drivers
