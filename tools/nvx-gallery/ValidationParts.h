#pragma once
// What the pages of the validating classes share: the module of the gallery's templates
// (GalleryDialogs.rc), a template edit that must not be empty (the library's text edit),
// and a picture of a window together with its tooltip (the tooltip is a window of its own,
// so the picture draws both where they stand on the screen).

#include "Nvx/Dll/controls/NvxEditString.h"
#include "NvxGalleryDialogs.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Window.h"

#include <QPainter>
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

class Snapshot : public QWidget {
 public:
  Snapshot(const QString& title, QWidget* window, QWidget* tooltip) : window_(window), tooltip_(tooltip) {
    setWindowTitle(title);
    QRect all(window_->geometry());
    if (tooltip_ && tooltip_->isVisible()) all = all.united(tooltip_->geometry());
    origin_ = all.topLeft();
    resize(all.size());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.drawPixmap(window_->geometry().topLeft() - origin_, window_->grab());
    if (tooltip_ && tooltip_->isVisible())
      painter.drawPixmap(tooltip_->geometry().topLeft() - origin_, tooltip_->grab());
  }

 private:
  QWidget* window_;
  QWidget* tooltip_;
  QPoint origin_;
};

}  // namespace gallery
