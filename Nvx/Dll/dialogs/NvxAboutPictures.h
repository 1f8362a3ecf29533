#pragma once
// The about box's pictures, drawn by the library the first time they are asked for and
// kept as bitmap resources of the library module: the side picture 26229 (76 x 295) and
// the animation's frame strip 26265 (18 frames of 7 x 7 side by side).

#include "Nvx/Dll/NvxResource.h"

inline constexpr UINT kNvxAboutPictureId = 26229;
inline constexpr UINT kNvxAboutAnimationId = 26265;
inline constexpr int kNvxAboutAnimationFrames = 18;
inline constexpr int kNvxAboutAnimationFrameSize = 7;

// The library module, holding both bitmaps (added when missing).
NVX_API HINSTANCE NvxAboutPictureModule();
