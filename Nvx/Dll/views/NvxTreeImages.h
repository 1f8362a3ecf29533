#pragma once
// The pictures of the tree views' default image list: 22 images of 16 x 16 pixels, pure
// red where transparent, kept as bitmap resources of the library (made on first use). By
// index: blank, warning outline, warning, ticked box, empty box, box with minus, box with
// plus, tick, greyed tick, cross, dark red cross, exclamation mark, padlock, error circle,
// document page, closed folder, open folder, CD-ROM drive, hard disk, network drive,
// floppy drive, removable-media drive.

#include "Nvx/Dll/NvxResource.h"

constexpr UINT kNvxTreeDefaultImageCount = 22;

// The bitmap resource ids in image order.
NVX_API const UINT* NvxTreeDefaultImageIds();
// Puts the pictures into the library's module under their ids (once); FALSE when the
// library's module is missing.
NVX_API BOOL NvxRegisterTreeDefaultImages();
