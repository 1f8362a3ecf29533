/*
 * Switches the framework's resource handle around string loads, turns error codes into bounded GBK
 * text and builds accelerator tables. The loaders rely on one saved handle in savedHandle, so each
 * load is a set, a load and a restore with no other switch in between. That slot and the library's
 * own module handle are plain process-wide variables without locking.
 */
#include "Nvx/Dll/NvxResource.h"

#include "Nvx/Dll/NvxMessages.h"
#include "platform/fs/WindowsError.h"
#include "platform/strings/StringTable.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/ui/winapi/Accelerators.h"

#include <cstring>
#include <vector>

namespace {

HINSTANCE libraryModule = nullptr;
HINSTANCE savedHandle = nullptr;

ACCEL libraryAccelerator() {
  ACCEL entry;
  entry.fVirt = FVIRTKEY | FALT;
  entry.key = VK_RETURN;
  entry.cmd = LOWORD(WM_NVX_PROPERTIES);
  return entry;
}

}  // namespace

void NvxSetNvxResourceHandle(HINSTANCE module) { libraryModule = module; }

HINSTANCE NvxGetNvxResourceHandle() { return libraryModule; }

void NvxSetResourceHandle(HINSTANCE module) {
  savedHandle = platform::ui::AfxGetResourceHandle();
  platform::ui::AfxSetResourceHandle(module);
}

void NvxRestoreResourceHandle() {
  if (!savedHandle) return;
  platform::ui::AfxSetResourceHandle(savedHandle);
  savedHandle = nullptr;
}

void NvxLoadString(HINSTANCE module, UINT id, std::string& text) {
  NvxSetResourceHandle(module);
  std::string utf8;
  // The framework delivers UTF-8. The caller's text is assigned only after a successful load, so a
  // default placed there beforehand survives a missing id.
  if (platform::ui::AfxLoadString(id, utf8)) text = platform::text::utf8ToGbk(utf8);
  NvxRestoreResourceHandle();
}

void NvxLoadStringUtf8(HINSTANCE module, UINT id, std::string& utf8) {
  NvxSetResourceHandle(module);
  std::string loaded;
  if (platform::ui::AfxLoadString(id, loaded)) utf8 = loaded;
  NvxRestoreResourceHandle();
}

DWORD NvxFormatSystemMessage(DWORD code, char* buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  std::string text;
  if (code >= 2100 && code < 3000) text = platform::fs::windowsNetworkErrorText(code);
  // Also the second try for a network code whose own table gave no text.
  if (text.empty()) text = platform::fs::windowsErrorText(code);
  // One byte is kept for the terminator. With size 4 and two double-byte characters the limit is
  // 3, so the cut falls at 2 rather than inside the second character.
  const std::size_t length = platform::text::gbkCutLength(text, size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<DWORD>(length);
}

HACCEL CNvxAcceleratorHelper::GetNvxAccelerators() {
  const ACCEL entry = libraryAccelerator();
  return platform::ui::CreateAcceleratorTable(&entry, 1);
}

BOOL CNvxAcceleratorHelper::AddNvxAccelerators(HACCEL& table) {
  HACCEL library = GetNvxAccelerators();
  // A null destination makes the call return the number of entries, which sizes the merged array.
  const int own = platform::ui::CopyAcceleratorTable(table, nullptr, 0);
  const int added = platform::ui::CopyAcceleratorTable(library, nullptr, 0);
  std::vector<ACCEL> merged(static_cast<std::size_t>(own + added));
  platform::ui::CopyAcceleratorTable(table, merged.data(), own);
  platform::ui::CopyAcceleratorTable(library, merged.data() + own, added);
  // Both tables may go only now that their entries are copied; the library table was made just for
  // this merge.
  platform::ui::DestroyAcceleratorTable(table);
  platform::ui::DestroyAcceleratorTable(library);
  table = nullptr;
  table = platform::ui::CreateAcceleratorTable(merged.data(), static_cast<int>(merged.size()));
  return table != nullptr;
}
