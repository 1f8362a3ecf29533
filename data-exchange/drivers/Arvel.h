#pragma once
// CArvel: the driver base of the digital levels. Its link is COstraA's with two
// differences: data lines sent and read are not written to the communication log, and
// Open also keeps the zero-based port index and the baud index the memory-card service
// uses.

#include "data-exchange/drivers/OstraA.h"

namespace drivers {

class CArvel : public COstraA {
 public:
  using COstraA::COstraA;
  int Open(const std::string& portName, SETTINGS& settings) override;
  int portIndex() const { return portIndex_; }
  int baudIndex() const { return baudIndex_; }

 protected:
  bool LogsDataLines() const override { return false; }

 private:
  int portIndex_ = -1;
  int baudIndex_ = -1;
};

// The zero-based port index ("COM1" gives 0; -1 without a number) and the baud index of the
// level's memory-card service (38400 gives 0 … 2400 gives 4; -1 for another rate).
int LevelPortIndex(const std::string& portName);
int LevelBaudIndex(const SETTINGS& settings);

}  // namespace drivers
