// A program that loads Basics and then faults as its first argument says ("null",
// "divide", "abort"); "append" continues an existing report, "dump3" asks for the normal,
// data-segment and full-memory dumps. Built without sanitizers so the fault is the real one.

#include "Components/Basics/ExceptionLog.h"
#include "Components/Basics/MiniDumpHelper.h"

#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" {

__attribute__((noinline)) void faultByNullPointer() {
  volatile int* pointer = nullptr;
  *pointer = 1;
}

__attribute__((noinline)) int faultByDivision(int divisor) {
  volatile int numerator = 7;
  return numerator / divisor;
}

__attribute__((noinline)) void faultByAbort() { std::abort(); }
}

int main(int argc, char** argv) {
  std::unique_ptr<custom_minidump::MiniDumpHelper> dumps;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "append") == 0) CExceptionLog::AppendToLogfile(1);
    if (std::strcmp(argv[i], "dump3") == 0) dumps = std::make_unique<custom_minidump::MiniDumpHelper>(3ul);
  }
  const char* mode = argc > 1 ? argv[1] : "";
  volatile int zero = 0;
  if (std::strcmp(mode, "null") == 0) faultByNullPointer();
  if (std::strcmp(mode, "divide") == 0) return faultByDivision(zero);
  if (std::strcmp(mode, "abort") == 0) faultByAbort();
  return 0;
}
