/*
 * Fills two optional error outputs, a code and a text, skipping whichever is null.
 */
#include "Nvx/Dll/NvxErrorOutput.h"

#include "Nvx/Dll/NvxResource.h"
#include "platform/fs/WindowsError.h"

NvxLibraryErrorOutput::NvxLibraryErrorOutput(DWORD* error, CString* message) : error_(error), message_(message) {}

// The caller's variables change only here, and also when no error was noted: they then get 0 and
// an empty text.
NvxLibraryErrorOutput::~NvxLibraryErrorOutput() {
  if (error_) *error_ = static_cast<DWORD>(code_);
  if (message_) *message_ = text_;
}

void NvxClearError(DWORD* error, CString* message) {
  if (error) *error = 0;
  if (message) message->clear();
}

void NvxStoreError(DWORD code, DWORD* error, CString* message) {
  if (error) *error = code;
  if (!message) return;
  char text[260] = {};
  NvxFormatSystemMessage(code, text, sizeof text);
  *message = text;
}

void NvxStoreErrno(int errnoValue, DWORD* error, CString* message) {
  NvxStoreError(platform::fs::windowsErrorFromErrno(errnoValue), error, message);
}
