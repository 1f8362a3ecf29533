/*
 * Turns a failure into Windows terms in two separate steps: a switch maps an errno value to a
 * Windows code, and a search through a constant table maps a code to an English sentence. ENOSPC,
 * for instance, becomes 112, and 112 becomes "There is not enough space on the disk." The two text
 * functions share one lookup and differ in the table they search. The errno value comes in as an
 * argument, so a caller has to save it before another call changes it.
 */
#include "platform/fs/WindowsError.h"

#include <cerrno>

namespace platform::fs {

namespace {

struct CodeText {
  std::uint32_t code;
  const char* text;
};

// The search takes the first row with a matching code, so the order of rows carries no meaning and
// a second row for a code would never be seen. Code 2250 has its row in the network table, so here
// it yields "".
constexpr CodeText kSystemTexts[] = {
    {kErrorSuccess, "The operation completed successfully."},
    {kErrorInvalidFunction, "Incorrect function."},
    {kErrorFileNotFound, "The system cannot find the file specified."},
    {kErrorPathNotFound, "The system cannot find the path specified."},
    {kErrorTooManyOpenFiles, "The system cannot open the file: too many files are open."},
    {kErrorAccessDenied, "Access is denied."},
    {kErrorInvalidHandle, "The handle is invalid."},
    {kErrorNotEnoughMemory, "Not enough memory is available to process this command."},
    {kErrorInvalidData, "The data is invalid."},
    {kErrorNoMoreFiles, "There are no more files."},
    {kErrorNotSameDevice, "The system cannot move the file to a different disk drive."},
    {kErrorWriteProtect, "The media is write protected."},
    {kErrorNotReady, "The device is not ready."},
    {kErrorSharingViolation, "The process cannot access the file because another process is using it."},
    {kErrorLockViolation, "The process cannot access the file because another process has locked a part of it."},
    {kErrorHandleEof, "Reached the end of the file."},
    {kErrorHandleDiskFull, "The disk is full."},
    {kErrorNotSupported, "The request is not supported."},
    {kErrorFileExists, "The file exists."},
    {kErrorInvalidParameter, "The parameter is incorrect."},
    {kErrorBrokenPipe, "The pipe has been ended."},
    {kErrorDiskFull, "There is not enough space on the disk."},
    {kErrorInsufficientBuffer, "The data area passed to a system call is too small."},
    {kErrorInvalidName, "The file name, folder name or volume label syntax is incorrect."},
    {kErrorDirNotEmpty, "The folder is not empty."},
    {kErrorBusy, "The requested resource is in use."},
    {kErrorAlreadyExists, "Cannot create a file when that file already exists."},
    {kErrorFilenameExcedRange, "The file name or extension is too long."},
    {kErrorDirectory, "The folder name is invalid."},
    {kErrorResourceTypeNotFound, "The specified resource type cannot be found in the image file."},
};

constexpr CodeText kNetworkTexts[] = {
    {2102, "The workstation driver is not installed."},
    {2106, "This operation is supported only on the server."},
    {2138, "The network is not started."},
    {2250, "This network connection does not exist."},
};

// Taking the array by reference keeps its length N in the type, so the loop needs neither a count
// nor an end marker.
template <std::size_t N>
std::string lookUp(const CodeText (&table)[N], std::uint32_t code) {
  for (const CodeText& entry : table)
    if (entry.code == code) return entry.text;
  return {};
}

}  // namespace

std::uint32_t windowsErrorFromErrno(int errnoValue) {
  // On Linux EWOULDBLOCK equals EAGAIN and EOPNOTSUPP equals ENOTSUP, so adding either as a case
  // would not compile there.
  switch (errnoValue) {
    // Without this case success would fall to the default and be reported as error 1.
    case 0: return kErrorSuccess;
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: return kErrorPathNotFound;
    case EMFILE:
    case ENFILE: return kErrorTooManyOpenFiles;
    case EACCES:
    case EPERM: return kErrorAccessDenied;
    case EBADF: return kErrorInvalidHandle;
    case ENOMEM: return kErrorNotEnoughMemory;
    case EROFS: return kErrorWriteProtect;
    case EXDEV: return kErrorNotSameDevice;
    // EAGAIN is what a non-blocking lock request gives while someone else holds the lock.
    case EAGAIN: return kErrorLockViolation;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return kErrorDiskFull;
    case EEXIST: return kErrorAlreadyExists;
    case EINVAL: return kErrorInvalidParameter;
    case EPIPE: return kErrorBrokenPipe;
    case ENAMETOOLONG: return kErrorFilenameExcedRange;
    case ENOTEMPTY: return kErrorDirNotEmpty;
    case EBUSY:
    case ETXTBSY: return kErrorBusy;
    case EISDIR: return kErrorAccessDenied;
    case EILSEQ: return kErrorInvalidName;
    case ENODEV:
    case ENXIO: return kErrorNotReady;
    case ENOTSUP: return kErrorNotSupported;
    default: return kErrorInvalidFunction;
  }
}

std::string windowsNetworkErrorText(std::uint32_t code) {
  // A row added to the table with a code outside 2100-2999 would never be found through this
  // function.
  return code >= 2100 && code < 3000 ? lookUp(kNetworkTexts, code) : std::string();
}

std::string windowsErrorText(std::uint32_t code) {
  return lookUp(kSystemTexts, code);
}

}  // namespace platform::fs
