#pragma once
// The error outputs every call of the library fills on failure: the Windows error code and
// its text (platform/fs WindowsError.h), each only when the caller gave room for it.

#include <cstdint>

void qv32ReportCode(std::uint32_t code, long* errorCode, char* errorText, int errorTextSize);
void qv32ReportErrno(int errnoValue, long* errorCode, char* errorText, int errorTextSize);
// The failure of a call on a file (an open, a move): a file another open holds (another
// program of the suite: EBUSY; an open whose sharing refuses this one: EWOULDBLOCK) is the
// sharing violation (32) Windows answers for it, whichever call met it.
void qv32ReportFileErrno(int errnoValue, long* errorCode, char* errorText, int errorTextSize);
