#pragma once
// The launchers' picture push button: a bitmap (drawn through its mask, so the colour
// marked transparent lets the background show) or an icon beside or above the caption,
// optionally over its parent's own background, with an optional grey or darker second
// picture for the normal state. A flat button (the default) shows a raised border only
// while the mouse rests on it (whether or not the launcher is the active window); a button
// that is not flat always has its border. A click may open a target with the desktop's
// handler, and in check-box mode a click toggles a checked state instead.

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
  enum : int {
    Done = 0, NoPictureSize = 1, NoMask = 2, BadColourIndex = 3, BadAlignment = 4, BadShade = 5, BadPressStyle = 6
  };

  // Where the picture sits: left of the caption, above it (the default), right of it.
  enum Alignment : int { PictureLeft = 0, PictureAbove = 1, PictureRight = 2 };

  // The template button's style bits the button takes over when it is bound to it.
  enum : unsigned { kPushButton = 0, kDefPushButton = 1, kTypeMask = 0x1F, kCheckBoxBit = 2 };
  // What GetDlgCode reports.
  enum : unsigned { kDlgCodeDefPushButton = 0x10, kDlgCodeUndefPushButton = 0x20 };

  // The longest click target kept.
  static constexpr int kMaxTargetLength = 259;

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

  // PictureLeft, PictureAbove or PictureRight; BadAlignment for any other value.
  int SetAlign(int alignment, bool repaint = true);
  void SetFlat(bool flat, bool repaint = true);
  // Whether a flat button draws its border while hovered or pressed.
  void SetDrawBorder(bool draw, bool repaint = true);
  // Whether a flat button draws the focus rectangle.
  void SetDrawFlatFocus(bool draw, bool repaint = true);
  // Whether a disabled bitmap is drawn in the system's disabled style.
  void SetShowDisabledImage(bool show, bool repaint = true);
  // Whether hover is tracked while the program has no active window.
  void SetAlwaysTrack(bool always);
  // What a click opens (up to kMaxTargetLength characters kept); empty: nothing.
  void SetOpenTarget(const QString& target);

  // Binding to a template button: the style's low five bits become the button type; a type
  // with the bit of value 2 turns check-box mode on, a default push button sets the
  // default flag (type 0).
  void PreSubclassWindow(unsigned style);
  // BM_SETSTYLE: type 0 or 1 makes the button a plain or the default push button.
  void SetButtonStyle(unsigned type, bool repaint = true);
  unsigned GetDlgCode() const { return isDefault_ ? kDlgCodeDefPushButton : kDlgCodeUndefPushButton; }
  // BM_SETCHECK / BM_GETCHECK: 1 or 2 sets the check, 0 clears it; check-box mode only.
  void SetCheck(int check);
  int GetCheck() const { return checked_; }

  QRgb StateColor(int index) const { return colours_[static_cast<std::size_t>(index)]; }
  bool IsHovered() const { return hover_; }
  bool DrawsParentBackground() const { return drawTransparent_; }
  bool IsFlat() const { return flat_; }
  bool IsCheckBox() const { return checkBoxMode_; }
  bool IsDefaultButton() const { return isDefault_; }
  unsigned ButtonType() const { return buttonType_; }
  const QString& OpenTarget() const { return target_; }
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
  void onClicked();
  // Pressed for drawing: held down, or in check-box mode also checked.
  bool drawnPressed() const;
  const Picture& currentPicture(bool pressed) const;
  QRect drawBackground(QPainter& painter, bool pressed, bool focused);
  void drawBorder(QPainter& painter, QRect area, bool pressed);
  QPoint placePicture(QRect& captionRect, QSize picture, bool pressed, bool hasCaption) const;
  void drawPicture(QPainter& painter, const Picture& picture, QPoint topLeft);
  void drawCaption(QPainter& painter, QRect captionRect, bool pressed, bool focused);
  void drawFocus(QPainter& painter, bool focused);

  // The gap between the button's edge and the picture.
  static constexpr QPoint kImageMargin{3, 3};

  bool showDisabledImage_ = true;
  QPoint pressedOffset_{1, 1};
  bool flat_ = true;
  bool hover_ = false;
  bool drawTransparent_ = false;
  bool isDefault_ = false;
  bool checkBoxMode_ = false;
  int alignment_ = PictureAbove;
  bool drawBorder_ = true;
  bool drawFlatFocus_ = false;
  bool alwaysTrack_ = true;
  int checked_ = 0;
  unsigned buttonType_ = kTypeMask;
  QString target_;
  std::array<QRgb, ColourCount> colours_{};
  // The system's button colours the state colours were last reset to.
  QRgb defaultFace_ = 0;
  QRgb defaultText_ = 0;
  Picture in_;
  Picture out_;
};

}  // namespace launchers
