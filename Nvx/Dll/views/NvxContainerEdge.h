#pragma once
// The 2-pixel frames container views draw around the area of a member that lost its own
// client edge: a sunken edge (shadow and dark shadow on the top and left, highlight and
// light on the bottom and right), or a plain frame in the dialog background colour.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/winapi/GdiTypes.h"

class QPainter;

NVX_API void NvxDrawSunkenEdge(QPainter& painter, const CRect& rect);
NVX_API void NvxDrawDialogBkEdge(QPainter& painter, const CRect& rect);
