#pragma once
// A target folder made with its missing parents (Basics' CFileHelper::DirectoryCreate). True
// only when a folder stands there afterwards: Basics also answers true for a file of that
// name, and refuses names of 260 characters and more even when the folder exists.

#include "Components/Basics/WinTypes.h"

namespace rinex {

bool makeTargetFolder(const CString& folder);

}  // namespace rinex
