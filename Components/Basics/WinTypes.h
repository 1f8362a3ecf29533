#pragma once
// The few Windows data types that cross the Basics interface. Their layouts follow the
// Windows headers so that persisted and exchanged values keep their meaning; texts are
// std::string holding code page 936 bytes, the one string class Basics and its callers share.

#include <cstdint>
#include <string>

using BYTE = std::uint8_t;
using CString = std::string;

// A UTF-16 system string (zero-terminated).
using BSTR = char16_t*;

// OLE DB time stamp; fraction counts billionths of a second.
struct DBTIMESTAMP {
  std::int16_t year = 0;
  std::uint16_t month = 0;
  std::uint16_t day = 0;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint32_t fraction = 0;
};

struct SYSTEMTIME {
  std::uint16_t wYear = 0;
  std::uint16_t wMonth = 0;
  std::uint16_t wDayOfWeek = 0;
  std::uint16_t wDay = 0;
  std::uint16_t wHour = 0;
  std::uint16_t wMinute = 0;
  std::uint16_t wSecond = 0;
  std::uint16_t wMilliseconds = 0;
};
