#pragma once
// Text on a device context: a one-pixel shadowed ("3-D") string, and fitting a text or a
// path into a pixel width with ellipses. Texts are GBK; widths are device pixels.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Wnd.h"

#include <string>

// Draws the shadow one pixel up-left (flag non-zero) or down-right of (x, y), then the text
// at (x, y); the DC's text colour is restored.
NVX_API void NvxDraw3dString(CDC* dc, int x, int y, const std::string& text, int upLeft, COLORREF textColor,
                             COLORREF shadowColor);
// Shadow in the button-shadow colour (flag set) or the button-highlight colour.
NVX_API void NvxDraw3dString(CDC* dc, int x, int y, const std::string& text, int upLeft, COLORREF textColor);
// The number of leading bytes of text that fit width (whole GBK characters).
NVX_API int NvxGetMaxStringLen(CDC* dc, int width, const std::string& text);
// The text, or its longest head followed by "...", or "...", "..", "." or "", that fits.
NVX_API std::string NvxAdjustString(CDC* dc, int width, const std::string& text);
// A path shortened from the front ("C:\ ...\file.txt") until it fits the window's width;
// unchanged for a path under 4 characters or without a live window.
NVX_API std::string NvxAdjustPathString(const std::string& path, CWnd* window, UINT width);
