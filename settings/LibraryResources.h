#pragma once
// The library's own string table made current while its texts are loaded. The switch is
// counted: nested uses (a message while a sheet runs) keep the library's table current and
// only the outermost one gives the program's table back.

#include "platform/strings/StringTable.h"

#include <string>

class LibraryResources {
 public:
  LibraryResources();

 private:
  platform::strings::ResourceModuleSwitch switch_;
};

// The text of id from the library's table, as code page 936 bytes.
std::string libraryText(unsigned id);

// Ids of the library's texts the store uses.
enum LibraryText : unsigned {
  kTextAngular = 57703,
  kTextLinear = 57704,
  kTextTemperature = 57705,
  kTextPressure = 57706,
  kTextFileType = 57714,
  kTextParityBase = 57733,  // + parity code; the base itself is the placeholder of code 0
};
