// Looks a runtime class up in a module, as a program started with the caller's library path
// does: nvx_class_probe MODULE CLASS, the module's name as GBK bytes. Prints "found" or
// "missing <error>" and exits 0.

#include "Nvx/Dll/NvxRuntimeClassQuery.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  DWORD error = 0;
  CString text;
  if (NvxQueryRuntimeClass(argv[1], argv[2], &error, &text))
    std::printf("found\n");
  else
    std::printf("missing %lu\n", static_cast<unsigned long>(error));
  return 0;
}
