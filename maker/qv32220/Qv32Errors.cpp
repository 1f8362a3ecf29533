/*
 * Fills the caller's error outputs from an errno value or a Windows code. Both errno routes end in
 * qv32ReportCode, which passes over a null code pointer and a null or zero-sized text buffer.
 */
#include "maker/qv32220/Qv32Errors.h"

#include "platform/fs/WindowsError.h"

#include <cerrno>
#include <cstring>
#include <string>

void qv32ReportCode(std::uint32_t code, long* errorCode, char* errorText, int errorTextSize) {
  if (errorCode) *errorCode = static_cast<long>(code);
  if (errorText && errorTextSize > 0) {
    const std::string text = platform::fs::windowsErrorText(code);
    std::strncpy(errorText, text.c_str(), static_cast<std::size_t>(errorTextSize) - 1);
    // strncpy adds no terminator when the text fills the room: for a size of 8 it copies at most 7
    // bytes.
    errorText[errorTextSize - 1] = '\0';
  }
}

void qv32ReportErrno(int errnoValue, long* errorCode, char* errorText, int errorTextSize) {
  qv32ReportCode(platform::fs::windowsErrorFromErrno(errnoValue), errorCode, errorText, errorTextSize);
}

void qv32ReportFileErrno(int errnoValue, long* errorCode, char* errorText, int errorTextSize) {
  if (errnoValue == EBUSY || errnoValue == EWOULDBLOCK)
    qv32ReportCode(platform::fs::kErrorSharingViolation, errorCode, errorText, errorTextSize);
  else
    qv32ReportErrno(errnoValue, errorCode, errorText, errorTextSize);
}
