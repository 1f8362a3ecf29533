#pragma once
// A console for tests: what the program prints, and how often it waited for a key.

#include "format/export/LomraConsole.h"

#include <sstream>

struct LomraTestConsole {
  std::ostringstream out;
  int waits = 0;
  lomra::LomraConsole console{out, [this] { ++waits; }};
  std::string text() const { return out.str(); }
};
