#pragma once
// The program: options, mode, the checks before any work, and the exit code.

#include "format/export/LomraConsole.h"

#include <string>
#include <vector>

namespace lomra {

// arguments: the words after the program's name, GBK.
int LomraMain(const std::vector<std::string>& arguments, const LomraConsole& console);

}  // namespace lomra
