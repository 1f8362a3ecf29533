/*
 * Loads texts of the module "Vexa" by id, in GBK or UTF-8, and calls VexaStrings() before each
 * load; keep that order.
 */
#include "data-exchange/drivers/DriverTexts.h"

#include "VexaStrings.h"
#include "platform/strings/StringTable.h"

namespace drivers {

std::string text(int id) {
  VexaStrings();
  return platform::strings::loadStringGbk("Vexa", static_cast<unsigned>(id));
}

}  // namespace drivers

namespace drivers {
std::string textUtf8(int id) {
  VexaStrings();
  return platform::strings::loadString("Vexa", static_cast<unsigned>(id));
}
}  // namespace drivers
