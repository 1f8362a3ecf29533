// Dialog templates (CNvxDlgTemplate): the bytes are a classic or extended template of that
// length; it is measured, walked item by item, read out and copied, and every answer must stay inside
// the bytes.

#include "Nvx/Dll/dialogs/NvxDlgTemplate.h"

#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0x10000) return 0;
  // An exactly sized block, so that a read past the length is caught.
  std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[size == 0 ? 1 : size]);
  std::memcpy(block.get(), data, size);
  const auto* dialogTemplate = reinterpret_cast<const DLGTEMPLATE*>(block.get());
  const auto length = static_cast<DWORD>(size);
  const BOOL extended = CNvxDlgTemplate::IsDialogEx(dialogTemplate, length);
  const WORD count = CNvxDlgTemplate::GetTemplateItemCount(dialogTemplate, length);
  const DLGITEMTEMPLATE* item = CNvxDlgTemplate::FindFirstDlgItem(dialogTemplate, length, extended);
  for (WORD i = 0; item && i < count; ++i) {
    const auto* at = reinterpret_cast<const std::uint8_t*>(item);
    if (at < block.get() || at >= block.get() + size) std::abort();
    item = CNvxDlgTemplate::FindNextDlgItem(dialogTemplate, length, item, extended);
  }
  const DWORD measured = CNvxDlgTemplate::GetTemplateSize(dialogTemplate, length);
  if (measured > length + 3u) std::abort();
  CNvxDlgTemplate copier(dialogTemplate, length);
  const DLGTEMPLATE* copy = copier.CopyTemplate();
  if ((copy != nullptr) != (measured != 0)) std::abort();
  if (copy && (copier.GetCopySize() != measured ||
               std::memcmp(copy, block.get(), measured < length ? measured : length) != 0))
    std::abort();
  NVX_DLG_LAYOUT layout;
  const BOOL read = CNvxDlgTemplate::ReadTemplate(dialogTemplate, length, layout);
  if ((read != FALSE) != (measured != 0) || (read && layout.items.size() != count)) std::abort();
  return 0;
}
