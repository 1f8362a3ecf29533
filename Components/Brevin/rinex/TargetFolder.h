#pragma once
// A target folder made with its missing parents (Basics' CFileHelper::DirectoryCreate). True
// only when a folder stands there afterwards: Basics also answers true for a file of that
// name, and refuses names of 260 characters and more even when the folder exists.

#include "Components/Basics/WinTypes.h"

#include <string>

namespace rinex {

bool makeTargetFolder(const CString& folder);
// What stands at folder, or on its way, instead of a folder: its drive path (a GBK folder
// beside its UTF-8 twin marked) and what it is ("T:\数据 (a file, not a folder)"); empty where
// a folder stands there or can be made below folders that stand.
std::string folderBlockedBy(const CString& folder);
// Whether a converter's target can be its folder, decided before anything is made: empty
// where a folder stands there or can be made below folders that stand, else the library's
// message naming the target (or what stands on its way) by its drive path and what it is
// instead (a file, a FIFO, a device is no folder).
std::string targetFolderRefusal(const CString& folder);
// The target made once a conversion has decided every refusal: empty where the folder stands
// afterwards, else the refusal or why it could not be made.
std::string madeTargetFolder(const CString& folder);

}  // namespace rinex
