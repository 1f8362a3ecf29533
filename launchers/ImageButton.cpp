#include "launchers/ImageButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

namespace launchers {

namespace {

QRgb paletteColour(const QWidget* widget, QPalette::ColorRole role) { return widget->palette().color(role).rgb(); }

QImage iconImage(const QIcon& icon, QSize size) {
  if (icon.isNull()) return {};
  return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

CImageButton::CImageButton(QWidget* parent) : QPushButton(parent) {
  setMouseTracking(true);
  ResetStateColors(false);
}

CImageButton::~CImageButton() = default;

void CImageButton::freePictures() {
  in_ = {};
  out_ = {};
}

int CImageButton::LoadBitmapPictures(const QImage& in, QRgb transparentIn, const SecondPicture& second) {
  freePictures();
  if (in.isNull()) return NoPictureSize;
  QImage outImage;
  QRgb transparentOut = transparentIn;
  switch (second.kind) {
    case SecondPicture::Grey: outImage = greyCopy(in, transparentIn); break;
    case SecondPicture::Darker: outImage = darkerCopy(in, transparentIn); break;
    case SecondPicture::Own:
      if (second.bitmap.isNull()) return NoPictureSize;
      outImage = second.bitmap;
      transparentOut = second.transparent;
      break;
    case SecondPicture::None: break;
  }
  in_.bitmap = makeMaskedBitmap(in, transparentIn);
  if (!outImage.isNull()) out_.bitmap = makeMaskedBitmap(outImage, transparentOut);
  if (in_.isNull() || (!outImage.isNull() && out_.isNull())) {
    freePictures();
    return NoMask;
  }
  update();
  return Done;
}

int CImageButton::LoadIconPictures(const QIcon& in, int width, int height, const SecondPicture& second) {
  freePictures();
  const QImage first = iconImage(in, QSize(width, height));
  if (first.isNull()) return NoPictureSize;
  // An icon keeps its own mask: black is what stays untouched in its copies.
  const QRgb black = qRgb(0, 0, 0);
  in_.icon = first;
  switch (second.kind) {
    case SecondPicture::Grey: out_.icon = greyCopy(first, black); break;
    case SecondPicture::Darker: out_.icon = darkerCopy(first, black); break;
    case SecondPicture::Own: {
      const QList<QSize> sizes = second.icon.availableSizes();
      out_.icon = iconImage(second.icon, sizes.isEmpty() ? QSize(width, height) : sizes.front());
      if (out_.icon.isNull()) {
        freePictures();
        return NoPictureSize;
      }
      break;
    }
    case SecondPicture::None: break;
  }
  update();
  return Done;
}

int CImageButton::ShiftStateColor(int index, int shade, bool repaint) {
  if (index < 0 || index >= ColourCount) return BadColourIndex;
  if (shade < -kMaxShade || shade > kMaxShade) return BadShade;
  auto& colour = colours_[static_cast<std::size_t>(index)];
  colour = shiftColor(colour, shade);
  if (repaint) update();
  return Done;
}

void CImageButton::ResetStateColors(bool repaint) {
  defaultFace_ = paletteColour(this, QPalette::Button);
  defaultText_ = paletteColour(this, QPalette::ButtonText);
  const QRgb face = defaultFace_, text = defaultText_;
  colours_ = {face, text, face, text, face, text};
  if (repaint) update();
}

void CImageButton::UseParentBackground(bool repaint) {
  drawTransparent_ = true;
  if (repaint) update();
}

int CImageButton::SetPressShift(int style) {
  switch (style) {
    case 0: pressedOffset_ = {1, 1}; return Done;
    case 1: pressedOffset_ = {0, 2}; return Done;
    default: return BadPressStyle;
  }
}

QSize CImageButton::PictureSize() const { return currentPicture().size(); }

// ---- hover ----

void CImageButton::setHover() {
  if (hover_) return;
  hover_ = true;
  update();
}

void CImageButton::cancelHover() {
  if (!hover_) return;
  hover_ = false;
  update();
}

void CImageButton::enterEvent(QEnterEvent* event) {
  QPushButton::enterEvent(event);
  if ((QApplication::mouseButtons() & Qt::LeftButton) && !hover_) return;
  setHover();
}

void CImageButton::mouseMoveEvent(QMouseEvent* event) {
  QPushButton::mouseMoveEvent(event);
  // A drag that began elsewhere does not light the button up.
  if ((event->buttons() & Qt::LeftButton) && !hover_) return;
  if (!rect().contains(event->position().toPoint())) {
    cancelHover();
    return;
  }
  setHover();
}

void CImageButton::leaveEvent(QEvent* event) {
  QPushButton::leaveEvent(event);
  cancelHover();
}

void CImageButton::focusOutEvent(QFocusEvent* event) {
  QPushButton::focusOutEvent(event);
  cancelHover();
}

void CImageButton::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  switch (event->type()) {
    case QEvent::EnabledChange:
      if (!isEnabled()) cancelHover();
      break;
    case QEvent::ActivationChange:
      if (!isActiveWindow()) cancelHover();
      break;
    // A change of the system colours reaches the button as a new palette. Other palette
    // events (polishing, a parent's palette set again) keep the colours the caller shifted.
    case QEvent::PaletteChange:
      if (paletteColour(this, QPalette::Button) != defaultFace_ ||
          paletteColour(this, QPalette::ButtonText) != defaultText_)
        ResetStateColors(true);
      break;
    default: break;
  }
}

// ---- drawing ----

const CImageButton::Picture& CImageButton::currentPicture() const {
  if (isDown() || hover_ || out_.isNull()) return in_;
  return out_;
}

void CImageButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool pressed = isDown();
  const bool focused = hasFocus();
  drawBackground(painter, pressed, focused);
  drawBorder(painter, pressed);

  const QString caption = text();
  QRect captionRect = rect();
  const Picture& picture = currentPicture();
  if (!picture.isNull()) {
    drawPicture(painter, picture, placePicture(captionRect, picture.size(), pressed, !caption.isEmpty()));
  }
  if (!caption.isEmpty()) drawCaption(painter, captionRect, pressed, focused);
}

void CImageButton::drawBackground(QPainter& painter, bool pressed, bool focused) {
  // Over the parent's background nothing is filled: the parent has already painted the
  // pixels under the button.
  if (drawTransparent_) return;
  const QRgb fill = (hover_ || pressed) ? colours_[BackgroundIn]
                    : focused           ? colours_[BackgroundFocus]
                                        : colours_[BackgroundOut];
  painter.fillRect(rect(), QColor(fill));
}

void CImageButton::drawBorder(QPainter& painter, bool pressed) {
  const QColor highlight = palette().color(QPalette::Light);
  const QColor shadow = palette().color(QPalette::Dark);
  const QRect r = rect();
  auto edge3d = [&](const QColor& topLeft, const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
    painter.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
  };
  if (pressed)
    edge3d(shadow, highlight);  // sunken
  else if (hover_)
    edge3d(highlight, shadow);  // raised
}

QPoint CImageButton::placePicture(QRect& captionRect, QSize picture, bool pressed, bool hasCaption) const {
  QPoint at((width() - picture.width()) / 2, (height() - picture.height()) / 2);
  if (hasCaption) {
    at.setY(kPictureMargin);
    captionRect.setTop(captionRect.top() + picture.height());
  }
  if (pressed) at += pressedOffset_;
  return at;
}

void CImageButton::drawPicture(QPainter& painter, const Picture& picture, QPoint topLeft) {
  if (!isEnabled()) {
    QImage onWhite(picture.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter white(&onWhite);
    if (picture.icon.isNull())
      drawMasked(white, {0, 0}, picture.bitmap);
    else
      white.drawImage(0, 0, picture.icon);
    white.end();
    painter.drawImage(topLeft, disabledLook(onWhite, paletteColour(this, QPalette::Light),
                                            paletteColour(this, QPalette::Dark)));
    return;
  }
  if (picture.icon.isNull())
    drawMasked(painter, topLeft, picture.bitmap);
  else
    painter.drawImage(topLeft, picture.icon);
}

void CImageButton::drawCaption(QPainter& painter, QRect captionRect, bool pressed, bool focused) {
  if (pressed) captionRect.translate(pressedOffset_);
  const int flags = Qt::TextWordWrap | Qt::AlignHCenter;
  QRect measured = painter.fontMetrics().boundingRect(captionRect, flags, text());
  measured.moveCenter(captionRect.center());
  if (!isEnabled()) {
    painter.setPen(palette().color(QPalette::Light));
    painter.drawText(measured.translated(1, 1), flags, text());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawText(measured, flags, text());
    return;
  }
  const QRgb colour = (hover_ || pressed) ? colours_[TextIn] : focused ? colours_[TextFocus] : colours_[TextOut];
  painter.setPen(QColor(colour));
  painter.drawText(measured, flags, text());
}

}  // namespace launchers
