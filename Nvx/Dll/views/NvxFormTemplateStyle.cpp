/*
 * Patches the style word inside a dialog template's raw bytes so that the template can serve as a
 * child form.
 */
#include "Nvx/Dll/views/NvxFormTemplateStyle.h"

#include <cstring>

DWORD NvxFormViewTemplateStyle(DWORD style, BOOL bParentIsDialog) {
  // Outside a dialog 0x90C80080 becomes 0x54000080; inside one, DS_CONTROL survives the mask and
  // gives 0x54000480.
  style = bParentIsDialog ? (style | DS_CONTROL) : (style & ~static_cast<DWORD>(DS_CONTROL));
  return (style & 0x3B34FFFFu) | 0x44000000u;
}

BOOL NvxFixFormViewTemplate(std::vector<std::uint8_t>& dialogTemplate, BOOL bParentIsDialog) {
  if (dialogTemplate.size() < 4) return FALSE;
  std::uint16_t second = 0;
  std::memcpy(&second, dialogTemplate.data() + 2, sizeof second);
  const size_t offset = second == 0xFFFF ? 12 : 0;
  if (dialogTemplate.size() < offset + sizeof(DWORD)) return FALSE;
  DWORD style = 0;
  // The bytes carry no alignment guarantee for a DWORD, hence memcpy both ways.
  std::memcpy(&style, dialogTemplate.data() + offset, sizeof style);
  style = NvxFormViewTemplateStyle(style, bParentIsDialog);
  std::memcpy(dialogTemplate.data() + offset, &style, sizeof style);
  return TRUE;
}
