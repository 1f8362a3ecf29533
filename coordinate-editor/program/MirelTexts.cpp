/*
 * Finds texts by id in the program's string table; an id without an entry gives an empty text.
 */
#include "coordinate-editor/program/MirelTexts.h"

#include "MirelStrings.h"

namespace mirel {

std::string programText(unsigned id) {
  const char* text = MirelStrings().find(id);
  return text != nullptr ? text : "";
}

QString programQText(unsigned id) { return QString::fromStdString(programText(id)); }

}  // namespace mirel
