#pragma once
// Where the program's messages go and how it waits for a key. Texts are GBK and reach the
// terminal as UTF-8. The program's own console waits only when standard input is a
// terminal, so a program started without one never blocks.

#include <functional>
#include <ostream>
#include <string_view>

namespace lomra {

struct LomraConsole {
  std::ostream& out;
  std::function<void()> waitForKey;

  void print(std::string_view gbk) const;
  void printLine(std::string_view gbk) const;
  void pause() const {
    out.flush();
    if (waitForKey) waitForKey();
  }
};

// Standard output, and a wait for one key press when standard input is a terminal.
LomraConsole LomraStandardConsole();

}  // namespace lomra
