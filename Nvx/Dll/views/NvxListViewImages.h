#pragma once
// The list views' 22 built-in item images: bitmap resources of the library module, 16 x 16,
// pure red as the transparent colour, in the order of their image indices. The library
// draws its own pictures for them the first time they are asked for.

#include "Nvx/Dll/NvxResource.h"

inline constexpr UINT kNvxListViewDefaultImages[22] = {26217, 26212, 26214, 26218, 26208, 26219, 26215, 26210,
                                                       26231, 26209, 26220, 26211, 26216, 26213, 26221, 26222,
                                                       26223, 26224, 26225, 26226, 26227, 26228};

// The library module, holding the 22 bitmaps (added when missing).
NVX_API HINSTANCE NvxListViewDefaultImageModule();
