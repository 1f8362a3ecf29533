/*
 * Brings the program's texts to UTF-8 for the console's stream and waits for one key press without
 * needing Enter.
 */
#include "format/export/LomraConsole.h"

#include "platform/text/Codepage.h"

#include <cerrno>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace lomra {
namespace {

void waitForOneKeyOnATerminal() {
  if (!::isatty(STDIN_FILENO)) return;
  termios saved {};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  char key = 0;
  // A signal may interrupt the read, and then it is tried again. End of input or another error
  // ends the wait, so the saved terminal settings are put back below.
  while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace

std::string LomraShownText(std::string_view text) {
  // The strict check comes first, so bytes that are valid in both encodings are read as UTF-8.
  if (platform::text::utf8ToUtf16Strict(text)) return std::string(text);
  return platform::text::gbkToUtf8(text);
}

std::string LomraEngineText(std::string_view gbk) { return platform::text::gbkToUtf8(gbk); }

void LomraConsole::print(std::string_view text) const { out << LomraShownText(text); }

void LomraConsole::printLine(std::string_view text) const {
  print(text);
  out << '\n';
}

LomraConsole LomraStandardConsole() { return LomraConsole{std::cout, waitForOneKeyOnATerminal}; }

}  // namespace lomra
