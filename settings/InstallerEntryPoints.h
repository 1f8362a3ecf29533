#pragma once
// The plain C entry points an installer calls to register instruments, tool groups and user
// tools in ulm.ini without the exported classes. Each answers what the store's member of the
// same name answers; 0 is failure, and nothing is ever shown to the user.

extern "C" {

__attribute__((visibility("default"))) int InstallInstrumentsByClass(const char* className);
__attribute__((visibility("default"))) int GetClassCount();
__attribute__((visibility("default"))) int GetClass(unsigned index, const char** className);
__attribute__((visibility("default"))) int AddToolGroup(const char* group, const char* menuText);
__attribute__((visibility("default"))) int AddUserTool(const char* group, const char* name, const char* path,
                                                       const char* exeName);
__attribute__((visibility("default"))) int GetToolCount(const char* group);
}
