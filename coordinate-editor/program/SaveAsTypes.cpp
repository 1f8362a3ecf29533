/*
 * Picks a file extension by dialog mode and filter position, and puts it on a typed name.
 */
#include "coordinate-editor/program/SaveAsTypes.h"

namespace mirel {

std::string SaveAsExtension(int mode, int filterIndex) {
  static const char* const kTable[5][4] = {
      {"txt", "txt", "txt", "txt"},
      {"tesk", "tesk", "ivr", "txt"},
      {"tesk", "ivr", "tesk", "txt"},
      {"ivr", "tesk", "tesk", "txt"},
      {"txt", "ivr", "tesk", "tesk"},
  };
  if (filterIndex < 1 || filterIndex > 4) return {};
  // An unknown mode falls back to row 0, where each filter gives "txt"; mode 2 with filter 2 gives
  // "ivr".
  const int row = mode >= 1 && mode <= 4 ? mode : 0;
  return kTable[row][filterIndex - 1];
}

std::string WithSaveAsExtension(const std::string& name, const std::string& extension) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name;
  return name.substr(0, dot + 1) + extension;
}

}  // namespace mirel
