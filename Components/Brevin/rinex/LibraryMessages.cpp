/*
 * Fetches a message by its number from the registered string table and, in the second form, puts
 * an argument into it.
 */
#include "Components/Brevin/rinex/LibraryMessages.h"

#include "BrevinStrings.h"

namespace rinex {

std::string libraryMessage(unsigned id) {
  BrevinStrings();  // registers the table on first use
  return platform::strings::loadStringGbk("Brevin", id);
}

std::string libraryMessage(unsigned id, std::string_view argument) {
  std::string text = libraryMessage(id);
  const std::size_t at = text.find("%s");
  // Only the first "%s" is replaced; a text without one is returned unchanged.
  if (at != std::string::npos) text.replace(at, 2, argument);
  return text;
}

}  // namespace rinex
