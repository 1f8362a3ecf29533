#pragma once
// Minimum versions of the components the library's controls stand on, checked by hosts at
// start-up. The five components keep their Windows file names; each is answered by the Qt
// library that takes its role here (common controls, shell and framework run-time: Qt
// Widgets; shell folder functions and light-weight utilities: Qt Core), through a version
// provider that tests replace. Each component is asked once; later queries answer from the
// cache, and the error text of a failed read is handed out on the first query only.

#include "Nvx/Dll/NvxResource.h"

#include <memory>
#include <string>

enum eNvxRequirements : unsigned {
  eNvxRequirementsAllMet = 0,
  eNvxRequirementsComCtl32 = 1,
  eNvxRequirementsShell32 = 2,
  eNvxRequirementsShlwapi = 4,
  eNvxRequirementsMfc42 = 8,
};

// Answers the version record of a component file ("ComCtl32.Dll", ...), or a Windows error
// code when it cannot be read.
class NVX_API NvxVersionProvider {
 public:
  virtual ~NvxVersionProvider() = default;
  // TRUE with info filled, or FALSE with *error set.
  virtual BOOL Read(const std::string& fileName, VS_FIXEDFILEINFO& info, DWORD& error) const = 0;
};

// Puts a provider in place (null: the Qt libraries again) and empties the caches.
NVX_API void NvxSetVersionProvider(std::shared_ptr<const NvxVersionProvider> provider);

NVX_API BOOL NvxLoadFixedFileInfo(VS_FIXEDFILEINFO& info, const std::string& fileName, DWORD* error,
                                  std::string* errorText);
NVX_API BOOL NvxFixedFileInfoComCtl32(VS_FIXEDFILEINFO& info, DWORD* error, std::string* errorText);
NVX_API BOOL NvxFixedFileInfoShell32(VS_FIXEDFILEINFO& info, DWORD* error, std::string* errorText);
NVX_API BOOL NvxFixedFileInfoShFolder(VS_FIXEDFILEINFO& info, DWORD* error, std::string* errorText);
NVX_API BOOL NvxFixedFileInfoShlwapi(VS_FIXEDFILEINFO& info, DWORD* error, std::string* errorText);
NVX_API BOOL NvxFixedFileInfoMfc42(VS_FIXEDFILEINFO& info, DWORD* error, std::string* errorText);

NVX_API BOOL NvxCheckComCtl32Version(std::string& message);
NVX_API BOOL NvxCheckShell32Version(std::string& message);
NVX_API BOOL NvxCheckShFolderVersion(std::string& message);
NVX_API BOOL NvxCheckShlwapiVersion(std::string& message);
NVX_API BOOL NvxCheckMfc42Version(std::string& message);
NVX_API BOOL NvxCheckAllRequirements(eNvxRequirements& failed, std::string& message);
