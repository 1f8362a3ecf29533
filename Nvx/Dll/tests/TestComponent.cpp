// A component module for the library's tests: it exports the runtime class CNvxTestShape
// and a self-registration entry point that appends one line to the file named by
// NVX_TEST_REGISTER_LOG, so a test can count registrations across loads.

#include "Nvx/Dll/NvxRuntimeClassQuery.h"

#include <cstdio>
#include <cstdlib>

class CNvxTestShape : public CObject {
  DECLARE_DYNCREATE(CNvxTestShape)
};

IMPLEMENT_DYNCREATE(CNvxTestShape, CObject)
NVX_EXPORT_RUNTIME_CLASS(CNvxTestShape)

extern "C" __attribute__((visibility("default"))) long DllRegisterServer() {
  const char* log = std::getenv("NVX_TEST_REGISTER_LOG");
  if (!log) return 1;
  FILE* file = std::fopen(log, "a");
  if (!file) return 1;
  std::fputs("registered\n", file);
  std::fclose(file);
  return 0;
}
