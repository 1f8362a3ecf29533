#pragma once
// The check an older instrument (port classes OstraB/D and Levra) must pass on its own
// serial link before the transfer dialog lists any package: woken, configuration 137 read,
// identified. The settings come from the settings library through readers the program
// installs, so the engine stays free of that library's windows.

#include "settings/Records.h"

#include <functional>
#include <string>

namespace upload {

struct SerialCheckReaders {
  // The selected port's number and the instrument class mapped to it (settings library:
  // GetSelectedPortInstrument); an empty class means no instrument.
  std::function<void(unsigned& port, std::string& instrumentClass)> portInstrument;
  // The class's current port settings (settings library: GetSettings); the record keeps
  // what it held where nothing is stored.
  std::function<void(const std::string& instrumentClass, SETTINGS& settings)> settings;
};

// Installs the program's readers (empty functions: nothing is read).
void setSerialCheckReaders(SerialCheckReaders readers);

// 1 when the upload may continue (the instrument answered, or its class needs no check);
// 0 after message 61354 was shown. The port is closed on every path.
int CheckSerialInstrument();

}  // namespace upload
