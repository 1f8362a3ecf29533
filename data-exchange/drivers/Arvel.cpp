#include "data-exchange/drivers/Arvel.h"

#include <cstdlib>

namespace drivers {

int CArvel::Open(const std::string& portName, SETTINGS& settings) {
  portIndex_ = portName.size() > 3 ? std::atoi(portName.c_str() + 3) - 1 : -1;
  static const char* const kBauds[] = {"38400", "19200", "9600", "4800", "2400"};
  baudIndex_ = -1;
  for (int i = 0; i < 5; ++i)
    if (settings.baudRate == kBauds[i]) baudIndex_ = i;
  return COstraA::Open(portName, settings);
}

}  // namespace drivers
