/*
 * Loads library texts while a scoped switch keeps the library's string table current.
 */
#include "settings/LibraryResources.h"

#include "Ulmo32v10Strings.h"

namespace {

std::string_view registeredModule() { return Ulmo32v10Strings().module(); }

}  // namespace

LibraryResources::LibraryResources() : switch_(registeredModule()) {}

std::string libraryText(unsigned id) {
  // Has to stay alive until the text is loaded.
  LibraryResources resources;
  return platform::strings::loadStringGbk(id);
}
