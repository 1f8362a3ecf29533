#pragma once
// The about box's arithmetic apart from its window: which slot each optional button takes,
// and where the picture's hot areas lie once the template is laid out in the dialog font.

#include "Nvx/Dll/NvxResource.h"

#include <QRect>

#include <array>

// For the buttons System Info, Version Info and Support in this order: the slot index each
// shown button takes (from the first slot on, without gaps), -1 for a hidden one.
NVX_API std::array<int, 3> NvxAboutButtonSlots(const std::array<BOOL, 3>& shown);

// The picture's hot areas are given in the pixels of the picture control's reference place
// (11, 11, 78 x 297: the template's 7, 7, 52 x 183 dialog units in the reference font);
// the area in the client pixels of a picture control placed at picture.
NVX_API QRect NvxAboutHotRect(const QRect& reference, const QRect& picture);
