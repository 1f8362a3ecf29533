#pragma once
// Where the program's messages go and how it waits for a key. Texts are the program's (an
// argument's UTF-8 as it is, GBK as its characters) and reach the terminal as UTF-8. The program's own console waits only when standard input is a
// terminal, so a program started without one never blocks.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace lomra {

// A text of the program as the user reads it (UTF-8): UTF-8 as it is, else GBK as its
// characters.
std::string LomraShownText(std::string_view text);

// Engine text (GBK: a job's name, as the job database and the job list hold it) as the user
// reads it (UTF-8), whatever other encoding its bytes could also be read in.
std::string LomraEngineText(std::string_view gbk);

struct LomraConsole {
  std::ostream& out;
  std::function<void()> waitForKey;

  void print(std::string_view text) const;
  void printLine(std::string_view text) const;
  // A line already in UTF-8: a file-system message, whose paths are the disk's names.
  void printUtf8Line(std::string_view utf8) const { out << utf8 << '\n'; }
  void pause() const {
    out.flush();
    if (waitForKey) waitForKey();
  }
};

// Standard output, and a wait for one key press when standard input is a terminal.
LomraConsole LomraStandardConsole();

}  // namespace lomra
