// Registers each name given on the command line and prints its number in hex, one per
// line: the second process of the registered-message tests.
#include "platform/ui/winapi/RegisteredMessages.h"

#include <cstdio>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) std::printf("%04X\n", platform::ui::RegisterWindowMessage(argv[i]));
  return 0;
}
