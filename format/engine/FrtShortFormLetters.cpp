/*
 * Translates the letters of the short format through the header's tables, case-sensitively, with 0
 * or false for a letter that is not listed.
 */
#include "format/engine/FrtShortFormLetters.h"

#include <string_view>

int FrtShortBlockType(char letter) {
  for (const auto& entry : kFrtShortBlockLetters)
    if (entry.letter == letter) return entry.number;
  return 0;
}

int FrtShortApplication(char letter) {
  for (const auto& entry : kFrtShortWrittenApplications)
    if (entry.letter == letter) return entry.number;
  // 'R' stays out of the table because that table lists the letters the writer puts out.
  return letter == 'R' ? 106 : 0;
}

bool FrtShortLengthUnitAllowed(char unit) {
  return unit != '\0' && std::string_view("FMX").find(unit) != std::string_view::npos;
}

bool FrtShortAngleUnitAllowed(char unit) {
  return unit != '\0' && std::string_view("DGRSX").find(unit) != std::string_view::npos;
}
