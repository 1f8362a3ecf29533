#pragma once
// The symbols built objects reference but do not define, as nm prints them demangled. The
// objects come from a list CMake writes at generation ("<library>\t<object file>" a line).

#include "tests/write-symbols/WriteSymbolRules.h"

#include <string>
#include <vector>

namespace writesymbols {

struct ScannedObject {
  std::string name;    // "<library>: <object file>" ("Orvik: FileUtil.cpp")
  std::string source;  // its source below the source tree ("Components/.../FileUtil.cpp")
  std::string path;    // the object file
};

// The objects the list names; binaryDir is the build tree the list's paths lie in.
std::vector<ScannedObject> listedObjects(const std::string& listText, const std::string& binaryDir);
// Every undefined symbol of the objects (nm run over many at once); error says why nm failed.
std::vector<Reference> undefinedSymbols(const std::vector<ScannedObject>& objects, std::string& error);

}  // namespace writesymbols
