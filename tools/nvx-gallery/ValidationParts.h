#pragma once
// What the pages of the validating classes share: the module of the gallery's templates
// (GalleryDialogs.rc), a template edit that must not be empty (the library's text edit),
// and the photograph of a window together with its tooltip (the tooltip is a window of its
// own, so the photograph draws both where they stand on the screen).

#include "Nvx/Dll/controls/NvxEditString.h"
#include "NvxGalleryDialogs.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Window.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace gallery {

inline HINSTANCE galleryDialogs() {
  static HINSTANCE module = [] {
    HINSTANCE m = platform::ui::resourceModule("NvxGalleryDialogs");
    NvxGalleryDialogs(m);
    return m;
  }();
  return module;
}

// A template edit that must not be empty: the library's own text edit over it, which tells
// its container when it becomes empty or filled.
class RequiredText : public CNvxEditString {
 public:
  explicit RequiredText(QWidget* edit) {
    SubclassWindow(platform::ui::windowHandle(edit));
    SetEmptyAllowed(FALSE);
  }
};

// A window and its tooltip (a window of its own) drawn where they stand on the screen.
inline QPixmap pictureWithTooltip(QWidget* window, QWidget* tooltip) {
  const bool tip = tooltip && tooltip->isVisible();
  QRect all(window->geometry());
  if (tip) all = all.united(tooltip->geometry());
  QPixmap picture(all.size());
  picture.fill(window->palette().window().color());
  QPainter painter(&picture);
  painter.drawPixmap(window->geometry().topLeft() - all.topLeft(), window->grab());
  if (tip) painter.drawPixmap(tooltip->geometry().topLeft() - all.topLeft(), tooltip->grab());
  return picture;
}

}  // namespace gallery
