/*
 * Builds the readers' error messages from library templates.
 */
#include "Components/Brevin/raw/QrdLibraryText.h"

#include "Components/Brevin/rinex/LibraryMessages.h"

namespace qrd {

std::string invalidSourceText(std::string_view path) { return rinex::libraryMessage(kMessageInvalidSource, path); }

std::string invalidMainVersionText(long version) {
  std::string text = rinex::libraryMessage(kMessageInvalidMainVersion);
  // Only the first placeholder is replaced; a template without one is returned unchanged, without
  // the version number.
  const std::size_t at = text.find("%ld");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(version));
  return text;
}

}  // namespace qrd
