#pragma once
// The software components a version view lists: a module name resolved to its file (the
// name as a path, else in the program's folder, the suite folder (HKLM
// "SOFTWARE\Terrak\Gradia" "ApplicationPath"), the folders of LD_LIBRARY_PATH and the
// system's library folders; a Windows name "X.dll" is also sought as "X.so" and
// "libX.so"), and its version values read from the file with CQv32FileVersionInfo. The file
// is found and read, never loaded: no start-up code of a listed module runs.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"

#include <array>
#include <string>
#include <vector>

// The eight columns of a component, in column order.
struct NVX_VERSION_COMPONENT {
  enum eColumn { eName, eFileVersion, eSpecialBuild, ePath, eInternalName, eComments, eProductVersion,
                 ePrivateBuild, eColumns };
  CString strName;
  CString strFileVersion;
  CString strSpecialBuild;
  CString strPath;  // the module's file as a drive path; empty when the name resolves to none
  CString strInternalName;
  CString strComments;
  CString strProductVersion;
  CString strPrivateBuild;
};

// The native path of the regular file the module name names; "" when there is none.
NVX_API std::string NvxFindComponentFile(const CString& name);
// A component of that name: its path and version values (empty fields for values the file
// lacks, and for every field but the name when the name resolves to no file).
NVX_API NVX_VERSION_COMPONENT NvxReadVersionComponent(const CString& name);
// The text of a column: TRUE with the field for columns 0 to 7, FALSE beyond.
NVX_API BOOL NvxVersionComponentText(const NVX_VERSION_COMPONENT& component, UINT column, CString& text);
// The case-sensitive byte comparison of the two components' texts of a column; 0 beyond 7.
NVX_API int NvxCompareVersionComponents(const NVX_VERSION_COMPONENT& a, const NVX_VERSION_COMPONENT& b, UINT column);
