// Lomra: exports a job of the job database through a format file (see README.md).

#include "format/export/LomraConsole.h"
#include "format/export/LomraMain.h"
#include "format/export/LomraPaths.h"
#include "format/export/LomraReturnCodes.h"
#include "platform/text/Codepage.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const lomra::LomraConsole console = lomra::LomraStandardConsole();
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    // An argument keeps its bytes: the terminal's UTF-8, or GBK bytes as a program of code
    // page 936 passes them, each naming the file of those very bytes first; a word neither
    // holds is an invalid option.
    const std::optional<std::string> text = lomra::LomraArgumentText(argv[i]);
    if (!text) {
      console.print("Error " + lomra::LomraReturnCodeMessage(lomra::kInvalidOptions));
      std::cout.flush();
      return 2;
    }
    arguments.push_back(*text);
  }
  const int code = lomra::LomraMain(arguments, console);
  std::cout.flush();
  return code;
}
