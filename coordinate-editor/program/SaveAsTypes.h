#pragma once
// The Save As dialog's file types: the extension of each filter by the dialog's mode (the
// order in which its filter list names the types), and the typed name taking it.

#include <string>

namespace mirel {

// The extension of filter index (1 to 4) in mode; empty for another index.
std::string SaveAsExtension(int mode, int filterIndex);
// name with everything after its last "." replaced by extension; a name without "." stays.
std::string WithSaveAsExtension(const std::string& name, const std::string& extension);

}  // namespace mirel
