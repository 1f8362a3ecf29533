/*
 * Fetches Halvo's texts by id, calling HalvoStrings() before each lookup.
 */
#include "road-alignment/engine/HalvoTexts.h"

#include "HalvoStrings.h"
#include "platform/strings/StringTable.h"

namespace halvo {

std::string halvoText(unsigned id) {
  HalvoStrings();
  return platform::strings::loadStringGbk(kHalvoModule, id);
}

}  // namespace halvo
