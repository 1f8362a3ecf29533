/*
 * Carries out file and folder calls on native paths made from the callers' GBK text. The calls
 * that convert a path do so first, and an empty result ends them with EILSEQ before the system is
 * asked. The search instead hands its pattern on unconverted and answers failure with an invalid
 * handle, where the other calls return 0.
 */
#include "maker/qv32220/Qv32Files.h"

#include "maker/qv32220/Qv32Errors.h"

#include "platform/fs/AnsiPath.h"
#include "platform/fs/CreateFile.h"
#include "platform/fs/MoveFile.h"
#include "platform/fs/WindowsError.h"
#include "platform/fs/FileFromText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns 0 so that a caller can report and leave in one statement; in statOf the same 0 turns
// into false.
int fail(int errnoValue, long* errorCode, char* errorText, int errorTextSize) {
  qv32ReportErrno(errnoValue, errorCode, errorText, errorTextSize);
  return 0;
}

// A null path becomes an empty string, so the callers' one test for empty covers null as well.
std::string nativeOf(const char* path) { return path ? platform::fs::pathOfGbkText(path).native() : std::string(); }

// stat of an ANSI path; false with the error outputs filled.
bool statOf(const char* path, struct stat& info, long* errorCode, char* errorText, int errorTextSize) {
  const std::string native = nativeOf(path);
  if (native.empty()) return fail(EILSEQ, errorCode, errorText, errorTextSize);
  if (::stat(native.c_str(), &info) != 0) return fail(errno, errorCode, errorText, errorTextSize);
  return true;
}

}  // namespace

int Qv32FileSeekEnd(Qv32Handle handle, long* errorCode, char* errorText, int errorTextSize) {
  if (handle < 0) return fail(EBADF, errorCode, errorText, errorTextSize);
  // errno is read as an argument, before the reporting code runs and could change it.
  if (!platform::fs::seekToEnd(static_cast<int>(handle))) return fail(errno, errorCode, errorText, errorTextSize);
  return 1;
}

int Qv32FileHide(const char* path, long* errorCode, char* errorText, int errorTextSize) {
  struct stat info {};
  return statOf(path, info, errorCode, errorText, errorTextSize) ? 1 : 0;
}

int Qv32DirectoryCreate(const char* path, long* errorCode, char* errorText, int errorTextSize) {
  const std::string native = nativeOf(path);
  if (native.empty()) return fail(EILSEQ, errorCode, errorText, errorTextSize);
  // The process's umask narrows these rights: with 022 the folder gets 0755.
  if (::mkdir(native.c_str(), 0777) != 0) return fail(errno, errorCode, errorText, errorTextSize);
  return 1;
}

int Qv32DirectoryExist(const char* path, long* errorCode, char* errorText, int errorTextSize) {
  struct stat info {};
  if (!statOf(path, info, errorCode, errorText, errorTextSize)) return 0;
  // stat follows symbolic links, so a link to a folder counts as a folder.
  return S_ISDIR(info.st_mode) ? 1 : fail(ENOTDIR, errorCode, errorText, errorTextSize);
}

int Qv32FileMove(const char* from, const char* to, long* errorCode, char* errorText, int errorTextSize) {
  const std::string source = nativeOf(from);
  const std::string target = nativeOf(to);
  if (source.empty() || target.empty()) return fail(EILSEQ, errorCode, errorText, errorTextSize);
  // An existing target is never replaced; a file goes to another file system by copy and
  // removal, a folder does not (ERROR_NOT_SAME_DEVICE); a held file, or a folder holding one,
  // is a sharing violation, as an open of it is.
  const platform::fs::Result moved = platform::fs::moveFile(source, target, platform::fs::ExistingTarget::Keep);
  if (moved) return 1;
  // A failed move without an errno value is reported as EIO, so the caller never gets a success
  // code along with the 0.
  qv32ReportFileErrno(moved.code ? moved.code : EIO, errorCode, errorText, errorTextSize);
  return 0;
}

platform::fs::FindHandle Qv32DirectoryFind(const char* pattern, platform::fs::WIN32_FIND_DATAA* data, long* errorCode,
                                           char* errorText, int errorTextSize) {
  std::uint32_t code = 0;
  platform::fs::FindHandle search = platform::fs::FindFirstFileA(pattern, data, &code);
  // The search already gives a Windows code, so no errno translation comes between.
  if (search == platform::fs::kInvalidFindHandle) qv32ReportCode(code, errorCode, errorText, errorTextSize);
  return search;
}
