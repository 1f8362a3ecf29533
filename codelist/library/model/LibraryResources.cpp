/*
 * Switches the process to the library's string module at the first enter, counts nested enters,
 * and drops the switch at the last leave.
 */
#include "codelist/library/model/LibraryResources.h"

#include "Kdr003Strings.h"
#include "codelist/library/model/KdrConstants.h"
#include "platform/strings/StringTable.h"

#include <memory>

namespace {

// Process-wide, as the library's two variables were; the library starts no threads.
int nesting = 0;
std::unique_ptr<platform::strings::ResourceModuleSwitch> saved;

}  // namespace

int KdrUseLibraryResources(int enter, const char* module) {
  if (enter != 0) {
    if (nesting == 0) {
      Kdr003Strings();
      saved = std::make_unique<platform::strings::ResourceModuleSwitch>(module ? module : kdr::KDR_MODULE);
    }
    return nesting++;
  }
  // A leave without an enter must not drive the count below 0.
  if (nesting == 0) return 0;
  if (--nesting == 0) saved.reset();
  return nesting;
}

namespace kdr {

std::string loadText(unsigned id) {
  // Lives until the returned string is built, so the load still sees the library's module.
  LibraryResources resources;
  return platform::strings::loadStringGbk(id);
}

}  // namespace kdr
