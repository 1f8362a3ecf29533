#pragma once
// The launchers' pictures by resource id: the button bitmaps and icons, the background
// texture and the pieces of the frame skin. They are drawn here rather than shipped as
// files, so every build has exactly the pictures its dialog names.

#include "launchers/LauncherBuild.h"

#include <QIcon>
#include <QImage>

namespace launchers {

// Skin pieces of the frame.
enum SkinBitmap : unsigned {
  kSkinBoxes = 142,        // 60 x 21: minimise, maximise and close boxes side by side
  kSkinCaptionLeft = 143,  // 55 x 28
  kSkinCaptionFill = 144,  // 2 x 28
  kSkinCaptionRight = 147, // 129 x 28
  kSkinLeftBorder = 148,   // 9 x 4
  kSkinBottomBorder = 149, // 2 x 4
  kSkinRightBorder = 151,  // 6 x 4
};

// A null image when the build has no bitmap with that id.
QImage launcherBitmap(const LauncherBuild& build, unsigned id);
// A null icon when the build has no icon with that id.
QIcon launcherIcon(const LauncherBuild& build, unsigned id);

}  // namespace launchers
