#pragma once
// Windows system error codes and their texts, the one home of both: the codes the suite's
// callers compare and store (ERROR_FILE_NOT_FOUND = 2, ...), the code for an errno, and a
// text of our own wording for each code (FormatMessage of the system table), with the
// network codes 2100-2999 in a table of their own (the network message module).

#include <cstdint>
#include <string>

namespace platform::fs {

enum WindowsError : std::uint32_t {
  kErrorSuccess = 0,
  kErrorInvalidFunction = 1,
  kErrorFileNotFound = 2,
  kErrorPathNotFound = 3,
  kErrorTooManyOpenFiles = 4,
  kErrorAccessDenied = 5,
  kErrorInvalidHandle = 6,
  kErrorNotEnoughMemory = 8,
  kErrorInvalidData = 13,
  kErrorNoMoreFiles = 18,
  kErrorNotSameDevice = 17,
  kErrorWriteProtect = 19,
  kErrorNotReady = 21,
  kErrorSharingViolation = 32,
  kErrorLockViolation = 33,
  kErrorHandleEof = 38,
  kErrorHandleDiskFull = 39,
  kErrorNotSupported = 50,
  kErrorFileExists = 80,
  kErrorInvalidParameter = 87,
  kErrorBrokenPipe = 109,
  kErrorDiskFull = 112,
  kErrorInsufficientBuffer = 122,
  kErrorInvalidName = 123,
  kErrorDirNotEmpty = 145,
  kErrorBusy = 170,
  kErrorAlreadyExists = 183,
  kErrorFilenameExcedRange = 206,
  kErrorDirectory = 267,
  kErrorResourceTypeNotFound = 1813,
  kNetErrorUseNotFound = 2250,
};

// The Windows code for an errno value (ENOENT -> 2, EACCES -> 5, ENOSPC -> 112, ...);
// an errno without a closer match gives kErrorInvalidFunction, never 0.
std::uint32_t windowsErrorFromErrno(int errnoValue);

// The system table's text for a code, as FormatMessage gives it; "" for a code without one.
std::string windowsErrorText(std::uint32_t code);
// The network table's text of a network code (2100-2999); "" for any other code.
std::string windowsNetworkErrorText(std::uint32_t code);

}  // namespace platform::fs
