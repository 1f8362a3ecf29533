#pragma once
// The error outputs every call of the library fills on failure: the Windows error code and
// its text (platform/fs WindowsError.h), each only when the caller gave room for it.

#include <cstdint>

void qv32ReportCode(std::uint32_t code, long* errorCode, char* errorText, int errorTextSize);
void qv32ReportErrno(int errnoValue, long* errorCode, char* errorText, int errorTextSize);
