/*
 * Passes each C call on to the static CUlmIni member of the same name, with no state or checks of
 * its own.
 */
#include "settings/InstallerEntryPoints.h"

#include "settings/UlmIni.h"

extern "C" {

int InstallInstrumentsByClass(const char* className) { return CUlmIni::InstallInstrumentsByClass(className); }

// The store's count is converted to the plain int of the C signature.
int GetClassCount() { return static_cast<int>(CUlmIni::GetClassCount()); }

int GetClass(unsigned index, const char** className) { return CUlmIni::GetClass(index, className); }

int AddToolGroup(const char* group, const char* menuText) { return CUlmIni::AddToolGroup(group, menuText); }

int AddUserTool(const char* group, const char* name, const char* path, const char* exeName) {
  return CUlmIni::AddUserTool(group, name, path, exeName);
}

int GetToolCount(const char* group) { return static_cast<int>(CUlmIni::GetToolCount(group)); }
}
