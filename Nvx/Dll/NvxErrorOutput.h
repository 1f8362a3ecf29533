#pragma once
// The two optional error outputs of the library's file functions (internal): the Windows
// error code and its text, cut to 260 bytes.

#include "Nvx/Dll/NvxString.h"
#include "platform/ui/winapi/WinTypes.h"

// Room for the low-level library's outputs, written back to the caller's when it goes.
class NvxLibraryErrorOutput {
 public:
  NvxLibraryErrorOutput(DWORD* error, CString* message);
  ~NvxLibraryErrorOutput();
  NvxLibraryErrorOutput(const NvxLibraryErrorOutput&) = delete;
  NvxLibraryErrorOutput& operator=(const NvxLibraryErrorOutput&) = delete;

  long* code() { return error_ ? &code_ : nullptr; }
  char* text() { return message_ ? text_ : nullptr; }
  int textSize() const { return message_ ? static_cast<int>(sizeof text_) : 0; }

 private:
  DWORD* error_;
  CString* message_;
  long code_ = 0;
  char text_[260] = {};
};

// Code 0 and an empty text.
void NvxClearError(DWORD* error, CString* message);
// The code and the system's text of it.
void NvxStoreError(DWORD code, DWORD* error, CString* message);
// The code of an errno value and its text.
void NvxStoreErrno(int errnoValue, DWORD* error, CString* message);
