/*
 * Derives the port and baud indices of a level and stores them before COstraA opens the link.
 */
#include "data-exchange/drivers/Arvel.h"

#include <cstdlib>

namespace drivers {

int LevelPortIndex(const std::string& portName) {
  // "COM12" gives 12 - 1 = 11; "COMx" gives 0 - 1 = -1, since atoi returns 0 without digits.
  return portName.size() > 3 ? std::atoi(portName.c_str() + 3) - 1 : -1;
}

int LevelBaudIndex(const SETTINGS& settings) {
  static const char* const kBauds[] = {"38400", "19200", "9600", "4800", "2400"};
  for (int i = 0; i < 5; ++i)
    if (settings.baudRate == kBauds[i]) return i;
  return -1;
}

int CArvel::Open(const std::string& portName, SETTINGS& settings) {
  portIndex_ = LevelPortIndex(portName);
  baudIndex_ = LevelBaudIndex(settings);
  return COstraA::Open(portName, settings);
}

}  // namespace drivers
