#pragma once
// The library's spine: which resource module its own strings, menus, dialogs and bitmaps
// come from, the one-slot switch of the framework's resource handle around a load, the
// string loader and the system message text, and the library accelerator (Alt+Enter,
// command WM_NVX_PROPERTIES).

#include "platform/ui/winapi/ResourceModule.h"
#include "platform/ui/winapi/WinTypes.h"

#include <string>

#define NVX_API __attribute__((visibility("default")))

NVX_API void NvxSetNvxResourceHandle(HINSTANCE module);
NVX_API HINSTANCE NvxGetNvxResourceHandle();
// Saves the framework's current handle in the one saved slot and makes module current.
// The pair does not nest: Set(A), Set(B), Restore leaves A.
NVX_API void NvxSetResourceHandle(HINSTANCE module);
// Puts the saved handle back and empties the slot; nothing when the slot is empty.
NVX_API void NvxRestoreResourceHandle();

// Switches to module, loads the string (sought along the loaded modules when module lacks
// it), switches back. text keeps what it held when no module has the id. GBK text.
NVX_API void NvxLoadString(HINSTANCE module, UINT id, std::string& text);
// The same for a text that is shown only (UI text): kept as UTF-8, so characters GBK
// lacks (the line-width fractions) survive.
NVX_API void NvxLoadStringUtf8(HINSTANCE module, UINT id, std::string& utf8);
// The system's text of an error code into buffer (size bytes, cut on a character
// boundary, zero-terminated); the number of bytes written, 0 when the code has no text.
// Network codes (2100-2999) take their text from the network table.
NVX_API DWORD NvxFormatSystemMessage(DWORD code, char* buffer, DWORD size);

class NVX_API CNvxAcceleratorHelper {
 public:
  CNvxAcceleratorHelper() = default;
  CNvxAcceleratorHelper(const CNvxAcceleratorHelper&) = default;
  virtual ~CNvxAcceleratorHelper() = default;

  // A new table with the library entry; the caller owns it.
  static HACCEL GetNvxAccelerators();
  // The caller's entries, then the library entry, in a new table that replaces the
  // caller's (destroyed). TRUE when the new table exists.
  static BOOL AddNvxAccelerators(HACCEL& table);
};
