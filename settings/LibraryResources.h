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

// Ids of the library's texts the store and its windows use.
enum LibraryText : unsigned {
  kTextSettingsCorrupted = 57710,
  kTextNoPorts = 57711,
  kTextNoDefaults = 57713,
  kTextMappedInstrument = 57719,
  kTextInvalidSelection = 57724,
  kTextNoClasses = 57739,
  kTextPortHeld = 57740,
  kTextAngular = 57703,
  kTextLinear = 57704,
  kTextTemperature = 57705,
  kTextPressure = 57706,
  kTextFileType = 57714,
  kTextParityBase = 57733,  // + parity code; the base itself is the placeholder of code 0
};
