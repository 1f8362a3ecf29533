// Tests on paths and files: an existing folder or drive, programs and libraries judged by
// their headers, the drives of the drive map.

#include "Nvx/Dll/NvxModuleHeader.h"
#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/NvxWaitCursor.h"

#include "platform/fs/AnsiPath.h"
#include "platform/fs/DriveMap.h"
#include "platform/text/Gbk.h"
#include "platform/fs/FileFromText.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr UINT kDriveRemovable = 2;
constexpr UINT kDriveFixed = 3;

void trimBlanks(CString& text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  text.erase(0, start);
}

bool isDriveRoot(const CString& path) {
  return (path.size() == 2 || (path.size() == 3 && (path[2] == '\\' || path[2] == '/'))) && path[1] == ':' &&
         std::isalpha(static_cast<unsigned char>(path[0]));
}

// Rewrites the argument as the original did ('/' as '\', the extension appended when the
// last four characters are not it) and answers the kind the file's header shows.
NvxModuleKind rewriteAndJudge(CString& path, const char* extension) {
  std::replace(path.begin(), path.end(), '/', '\\');
  if (path.size() < 4 || platform::text::asciiUpper(path.substr(path.size() - 4)) != extension) path += extension;
  return NvxJudgeModuleFile(platform::fs::pathOfGbkText(path).native());
}

}  // namespace

int NvxPathExists(const CString& path) {
  if (path.empty()) return FALSE;
  CString copy = path;
  trimBlanks(copy);
  NvxRemoveTrailingBackslash(copy);
  trimBlanks(copy);
  if (isDriveRoot(copy))
    return platform::fs::drive(static_cast<char>(std::toupper(static_cast<unsigned char>(copy[0])))) ? TRUE : FALSE;
  return NvxDirectoryExist(copy) ? TRUE : FALSE;
}

int NvxFileIsEXE(CString& path) {
  if (path.empty()) return FALSE;
  return rewriteAndJudge(path, ".EXE") == NvxModuleKind::Program ? TRUE : FALSE;
}

int NvxFileIsDLL(CString& path) {
  if (path.empty()) return FALSE;
  return rewriteAndJudge(path, ".DLL") == NvxModuleKind::Library ? TRUE : FALSE;
}

int NvxFileIsExecutable(CString& path) {
  for (int (*test)(CString&) : {&NvxFileIsEXE, &NvxFileIsDLL}) {
    CString copy = path;
    if (test(copy)) {
      path = copy;
      return TRUE;
    }
  }
  return FALSE;
}

void NvxGetAvailableDrives(UINT driveType, std::vector<CString>& drives) {
  CNvxWaitCursor wait;
  for (const platform::fs::Drive& drive : platform::fs::drives()) {
    const UINT type = drive.removable ? kDriveRemovable : kDriveFixed;
    if (driveType == static_cast<UINT>(-1) || driveType == type)
      drives.push_back(NvxGetDriveString(static_cast<UINT>(drive.letter - 'A')));
  }
}
