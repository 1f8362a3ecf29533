#pragma once
// Where a code list's database file lies: "<location><separator><name>.crf". Texts are code
// page 936; separators are found on character boundaries, so a double-byte character whose
// second byte is 0x5C is never taken for one.

#include "platform/fs/AnsiPath.h"

#include <cstddef>
#include <optional>
#include <string>

namespace kdr {

// The location and the name joined by the location's own separator: "\" for a location
// written with backslashes only (a drive-form path), "/" otherwise; none when the location
// ends with one.
std::string codelistFilePath(const std::string& location, const std::string& name);

// The position of the last "/" or "\" of a path, npos when it has none.
std::size_t lastPathSeparator(const std::string& path);
// The folder part of a file path (without its last separator; "/" for a file in the root,
// "." for a bare name) and the file name after it.
std::string folderOfPath(const std::string& path);
std::string fileNameOfPath(const std::string& path);

// The native form of a path held as engine text (drive letters mapped), with the bytes the
// disk holds for each folder and file that exists (found as platform/fs resolveNoCase finds
// them: a name in GBK bytes reads as its characters), a file not there yet inside its
// folder's bytes; "" when it has none.
std::string nativePathOf(const std::string& path);
// The engine text of a path from the disk or the window (bytes), given only where the library
// finds that very file again by it (platform/fs ansiFromNative); else the reason (GBK cannot
// hold a name, or the text would name the file's twin in other bytes).
platform::fs::AnsiText enginePathOf(const std::string& nativePath);
// A name from the disk as the text a record carries (a list's title): each character as it
// reads; none when GBK cannot hold it. The text names no file.
std::optional<std::string> engineNameOf(const std::string& diskName);
// A path held as engine text as a message names it (GBK): its drive path ("C:\数据\测量.crf"),
// a name in GBK bytes beside its UTF-8 twin marked; the text itself where it names no place.
std::string shownFilePath(const std::string& path);
// The file at a disk path as a message names it (GBK), as shownFilePath does.
std::string shownDiskPath(const std::string& diskPath);
// Whether a regular file lies at a path held as engine text.
bool fileExistsAtPath(const std::string& path);
// Whether two disk paths name one file: the same device and inode, however they are spelled;
// paths of files that are not there are the same when they read the same.
bool sameDiskFile(const std::string& a, const std::string& b);

}  // namespace kdr
