#pragma once
// The style word of a form view's template copy: DS_CONTROL when the form lives in a
// dialog and not elsewhere, then the window-frame and popup bits masked away (0x3B34FFFF)
// and WS_CHILD | WS_CLIPSIBLINGS (0x44000000) added.

#include "Nvx/Dll/NvxResource.h"

#include <cstdint>
#include <vector>

inline constexpr DWORD DS_CONTROL = 0x0400;

NVX_API DWORD NvxFormViewTemplateStyle(DWORD style, BOOL bParentIsDialog);
// Rewrites the style word of a template in place: at offset 0 in a standard template, 12
// in an extended one (0xFFFF in its second 16-bit word). FALSE for a template too short
// to hold it.
NVX_API BOOL NvxFixFormViewTemplate(std::vector<std::uint8_t>& dialogTemplate, BOOL bParentIsDialog);
