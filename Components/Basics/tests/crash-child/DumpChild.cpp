// A program that asks for the dump type given as its argument and then dereferences null.
// It is built without sanitizers and without the rest of Basics: the address-sanitizer's
// reserved shadow ranges would make every core terabytes large.

#include "Components/Basics/MiniDumpHelper.h"

#include <cstdlib>

extern "C" __attribute__((noinline)) void faultAfterDumpSetUp() {
  volatile int* pointer = nullptr;
  *pointer = 1;
}

int main(int argc, char** argv) {
  const unsigned long dumpType = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 0;
  custom_minidump::MiniDumpHelper dumps(dumpType);
  faultAfterDumpSetUp();
  return 0;
}
