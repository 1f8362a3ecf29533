// A program that asks for the dump type given as its argument and then dereferences null.
// With a second argument "wait" it first writes the dumps' name base and a line end to its
// standard output and faults only once a byte arrives on its standard input.
// It is built without sanitizers and without the rest of Basics: the address-sanitizer's
// reserved shadow ranges would make every core terabytes large.

#include "Components/Basics/MiniDumpHelper.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

extern "C" __attribute__((noinline)) void faultAfterDumpSetUp() {
  volatile int* pointer = nullptr;
  *pointer = 1;
}

int main(int argc, char** argv) {
  const unsigned long dumpType = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 0;
  custom_minidump::MiniDumpHelper dumps(dumpType);
  if (argc > 2 && std::strcmp(argv[2], "wait") == 0) {
    std::printf("%s\n", custom_minidump::MiniDumpHelper::ApplicationName());
    std::fflush(stdout);
    char go = 0;
    if (::read(STDIN_FILENO, &go, 1) != 1) return 2;
  }
  faultAfterDumpSetUp();
  return 0;
}
