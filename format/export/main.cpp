// Lomra: exports a job of the job database through a format file (see README.md).

#include "format/export/LomraConsole.h"
#include "format/export/LomraMain.h"
#include "format/export/LomraReturnCodes.h"
#include "platform/text/Codepage.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const lomra::LomraConsole console = lomra::LomraStandardConsole();
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    // The program's texts are GBK; a word GBK cannot hold is an invalid option.
    const auto gbk = platform::text::utf8ToGbkStrict(argv[i]);
    if (!gbk) {
      console.print("Error " + lomra::LomraReturnCodeMessage(lomra::kInvalidOptions));
      std::cout.flush();
      return 2;
    }
    arguments.push_back(*gbk);
  }
  const int code = lomra::LomraMain(arguments, console);
  std::cout.flush();
  return code;
}
