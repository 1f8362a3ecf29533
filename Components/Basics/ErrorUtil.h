#pragma once
// The last error of each thread (a text and two codes chosen by the caller), so that a
// function can fail with a plain result and its caller can ask for the details.

#include "Components/Basics/ModuleInstance.h"
#include "Components/Basics/WinTypes.h"

#include <cstdint>

class CErrorUtil {
 public:
  static void SetLast(const char* text, std::uint32_t code1, std::uint32_t code2);
  // The text of stringId from the module's string table.
  static void SetLastByRes(HINSTANCE module, unsigned stringId, std::uint32_t code1, std::uint32_t code2);
  // The calling thread's entry (empty, codes 0, when it never set one); either code may be
  // null. True when the text is not empty.
  static bool GetLast(CString& text, std::uint32_t* code1, std::uint32_t* code2);
};
