#include "Components/Brevin/rinex/TargetFolder.h"

#include "Components/Basics/FileHelper.h"
#include "platform/fs/Path.h"
#include "platform/fs/FileFromText.h"

namespace rinex {

bool makeTargetFolder(const CString& folder) {
  CFileHelper::DirectoryCreate(folder.c_str());
  return platform::fs::directoryExists(platform::fs::pathOfText(folder).native());
}

}  // namespace rinex
