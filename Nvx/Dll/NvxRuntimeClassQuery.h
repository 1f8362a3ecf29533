#pragma once
// Classes of modules loaded at run time. A module makes a class findable by exporting, with
// C linkage, a pointer to its runtime-class record named "NvxRuntimeClass_" + class name:
//
//   IMPLEMENT_DYNCREATE(CShape, CObject)
//   NVX_EXPORT_RUNTIME_CLASS(CShape)
//
// Modules are loaded with dlopen and stay mapped for the rest of the process, also after
// they are freed (their records are in the framework's class table).

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/winapi/RuntimeClass.h"

#define NVX_EXPORT_RUNTIME_CLASS(class_name)                                                    \
  extern "C" __attribute__((visibility("default"))) const CRuntimeClass* const                  \
      NvxRuntimeClass_##class_name;                                                              \
  extern "C" const CRuntimeClass* const NvxRuntimeClass_##class_name = RUNTIME_CLASS(class_name);

// The Windows codes the loader reports: module not found, procedure not found.
inline constexpr DWORD kNvxErrorModuleNotFound = 126;
inline constexpr DWORD kNvxErrorProcedureNotFound = 127;

// The exported record of className in module (a path, or a bare name the loader searches
// for along the library path, never in the current folder); null when either name is empty,
// the module cannot be loaded or does not export the class. error and errorText (when
// given) are cleared first and receive the loader's code and text.
NVX_API const CRuntimeClass* NvxQueryRuntimeClass(CString const& module, CString const& className, DWORD* error,
                                                 CString* errorText);

// dlopen of an ANSI module name (internal): a path through the drive map, a bare name as
// its file-system bytes. Null with the loader's text (GBK) in errorText on failure.
void* NvxLoadModule(const CString& module, CString* errorText);
