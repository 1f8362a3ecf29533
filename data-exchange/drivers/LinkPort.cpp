/*
 * Puts a platform serial port behind the LinkPort interface, turning its reads into the three
 * outcomes the machines understand and accepting only whole writes.
 */
#include "data-exchange/drivers/LinkPort.h"

#include <cerrno>

namespace drivers {

platform::serial::Status SerialLinkPort::open(const std::string& name,
                                              const platform::serial::LineSettings& settings) {
  name_ = name;
  platform::serial::Status status = port_.open(name, settings);
  if (!status) return status;
  platform::serial::Timeouts t;
  // A one-byte read may take 2 * 1 + 4000 = 4002 ms in all.
  t.readInterval = 100;
  t.readTotalMultiplier = 2;
  t.readTotalConstant = 4000;
  t.writeTotalMultiplier = 1;
  t.writeTotalConstant = 4000;
  status = port_.setTimeouts(t);
  // A failed open leaves no port held.
  if (!status) port_.close();
  return status;
}

ReadOutcome SerialLinkPort::readByte(char& byte) {
  std::string got;
  if (!port_.read(1, got)) return ReadOutcome::Failed;
  // A read that succeeds without a byte is a time-out, not a failure.
  if (got.empty()) return ReadOutcome::Silence;
  byte = got[0];
  return ReadOutcome::Byte;
}

bool SerialLinkPort::write(const std::string& bytes, int& errorCode) {
  std::size_t written = 0;
  // Cleared so that an older error is not reported for this write.
  errno = 0;
  const bool ok = static_cast<bool>(port_.write(bytes, written));
  errorCode = ok ? 0 : errno;
  return ok && written == bytes.size();
}

void SerialLinkPort::purge() { port_.purge(platform::serial::kPurgeInput | platform::serial::kPurgeOutput); }

}  // namespace drivers
