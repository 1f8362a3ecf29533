#pragma once
// The launchers' picture push button: a bitmap (drawn through its mask, so the colour
// marked transparent lets the background show) or an icon above the caption, flat with a
// raised border only while the mouse rests on it (whether or not the launcher is the
// active window), optionally over its parent's own background, with an optional grey or
// darker second picture for the normal state.

#include "launchers/PictureCopies.h"

#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <array>

namespace launchers {

// What a button draws in the normal state, when it is not its first picture.
struct SecondPicture {
  enum Kind { None, Grey, Darker, Own } kind = None;
  QImage bitmap;         // Own bitmaps: the picture
  QRgb transparent = 0;  // Own bitmaps: its transparent colour
  QIcon icon;            // Own icons: the picture, at its own size
};

class CImageButton : public QPushButton {
  Q_OBJECT

 public:
  // The six state colours, in this order.
  enum ColourIndex { BackgroundIn, TextIn, BackgroundOut, TextOut, BackgroundFocus, TextFocus, ColourCount };

  // Return codes of the setters.
  enum : int { Done = 0, NoPictureSize = 1, NoMask = 2, BadColourIndex = 3, BadShade = 5, BadPressStyle = 6 };

  explicit CImageButton(QWidget* parent = nullptr);
  ~CImageButton() override;

  // Sets the pictures (the previous ones are dropped first) and repaints.
  int LoadBitmapPictures(const QImage& in, QRgb transparentIn, const SecondPicture& second = {});
  int LoadIconPictures(const QIcon& in, int width, int height, const SecondPicture& second = {});

  int ShiftStateColor(int index, int shade, bool repaint = true);
  void ResetStateColors(bool repaint = true);
  // From now on the button shows its parent's pixels instead of a filled background.
  void UseParentBackground(bool repaint = true);
  // 0: picture and caption move by (1, 1) while pressed; 1: by (0, 2).
  int SetPressShift(int style);

  QRgb StateColor(int index) const { return colours_[static_cast<std::size_t>(index)]; }
  bool IsHovered() const { return hover_; }
  bool DrawsParentBackground() const { return drawTransparent_; }
  QSize PictureSize() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Picture {
    MaskedBitmap bitmap;  // bitmaps
    QImage icon;          // icons (with their own alpha mask)
    bool isNull() const { return bitmap.isNull() && icon.isNull(); }
    QSize size() const { return bitmap.isNull() ? icon.size() : bitmap.colour.size(); }
  };

  void freePictures();
  void setHover();
  void cancelHover();
  const Picture& currentPicture() const;
  void drawBackground(QPainter& painter, bool pressed, bool focused);
  void drawBorder(QPainter& painter, bool pressed);
  QPoint placePicture(QRect& captionRect, QSize picture, bool pressed, bool hasCaption) const;
  void drawPicture(QPainter& painter, const Picture& picture, QPoint topLeft);
  void drawCaption(QPainter& painter, QRect captionRect, bool pressed, bool focused);

  // The gap between the button's top edge and the picture.
  static constexpr int kPictureMargin = 3;

  QPoint pressedOffset_{1, 1};
  bool hover_ = false;
  bool drawTransparent_ = false;
  std::array<QRgb, ColourCount> colours_{};
  // The system's button colours the state colours were last reset to.
  QRgb defaultFace_ = 0;
  QRgb defaultText_ = 0;
  Picture in_;
  Picture out_;
};

}  // namespace launchers
