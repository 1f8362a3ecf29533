#pragma once
// The file and folder calls of the class library: ANSI (GBK) paths with either separator,
// drive letters through the drive map of platform/fs. Each ends with the error outputs of
// Qv32220.h (Windows error code, its text, the text size), filled on failure when given.

#include "maker/qv32220/Qv32220.h"
#include "platform/fs/FindFile.h"

// Moves to the end of the file; non-zero on success.
int Qv32FileSeekEnd(Qv32Handle handle, long* errorCode, char* errorText, int errorTextSize);
// Linux keeps no hidden attribute: the file stays as it is; non-zero when it exists.
int Qv32FileHide(const char* path, long* errorCode, char* errorText, int errorTextSize);
// One folder (its parent must exist); non-zero on success, fails when it exists.
int Qv32DirectoryCreate(const char* path, long* errorCode, char* errorText, int errorTextSize);
// Non-zero when path is a folder.
int Qv32DirectoryExist(const char* path, long* errorCode, char* errorText, int errorTextSize);
// Moves a file or folder (platform/fs MoveFile.h); never replaces an existing target (error
// 183); a file goes to another file system by copy and removal, its source kept when that
// fails, a folder does not (error 17); a file open in this or another program stays (error
// 32). Non-zero on success.
int Qv32FileMove(const char* from, const char* to, long* errorCode, char* errorText, int errorTextSize);
// The first entry matching pattern ("C:\\Data\\*.tesk") into data and the search handle
// that FindNextFileA and FindClose of platform/fs continue and end; kInvalidFindHandle
// with the error outputs filled when nothing matches.
platform::fs::FindHandle Qv32DirectoryFind(const char* pattern, platform::fs::WIN32_FIND_DATAA* data, long* errorCode,
                                           char* errorText, int errorTextSize);
