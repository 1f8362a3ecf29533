#pragma once
// A picture made the first time it is drawn, measured or asked about, not when it is given: a
// window's tool bars and trees name their pictures while the window is built, and what making
// them costs (the icon theme's index read by the style's first picture, the picture files
// decoded and looked at) waits until the window draws them, after it is on the screen. Every
// copy of the picture shares the one made. make gives a picture, never a null icon, in the
// small sizes views ask for: until it is made, the picture reads as one that fills the size
// asked.

#include <QIcon>

#include <functional>

namespace platform::ui {

QIcon PictureOnFirstUse(std::function<QIcon()> make);

}  // namespace platform::ui
