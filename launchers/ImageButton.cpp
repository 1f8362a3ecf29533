/*
 * Draws a push button from its own state instead of the platform style. The load functions fill
 * two pictures, in_ and out_; the mouse, focus and change events maintain hover_, and clicks or
 * SetCheck maintain checked_. Setters only store values and usually request a repaint; paintEvent
 * then reads everything and draws background, border, picture, caption and focus rectangle in that
 * order, each over the last. Hover matters for flat buttons only, so the code that changes flat_
 * must keep hover_ in step.
 */
#include "launchers/ImageButton.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace launchers {

namespace {

QRgb paletteColour(const QWidget* widget, QPalette::ColorRole role) { return widget->palette().color(role).rgb(); }

// The pixmap may come back smaller than the size asked for, so layout uses the size of the
// resulting image. A null icon gives a null image, which the callers report as NoPictureSize.
QImage iconImage(const QIcon& icon, QSize size) {
  if (icon.isNull()) return {};
  return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

CImageButton::CImageButton(QWidget* parent) : QPushButton(parent) {
  // Without tracking, move events would arrive only while a mouse button is held, and hover could
  // not follow the pointer.
  setMouseTracking(true);
  ResetStateColors(false);
  // Connected first, so the button has acted before the parent hears of the click.
  connect(this, &QPushButton::clicked, this, &CImageButton::onClicked);
}

CImageButton::~CImageButton() = default;

void CImageButton::freePictures() {
  in_ = {};
  out_ = {};
}

// The old pictures are dropped before anything is checked, so every failure leaves the button with
// no picture rather than the previous one.
int CImageButton::LoadBitmapPictures(const QImage& in, QRgb transparentIn, const SecondPicture& second) {
  freePictures();
  if (in.isNull()) return NoPictureSize;
  QImage outImage;
  // A grey or darker copy is masked with the first picture's transparent colour; only an Own
  // bitmap brings a different one.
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
  // An empty out_ is an error only when a second picture was asked for. Both pictures are then
  // dropped, so a half-loaded pair is never drawn.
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
      // An Own icon is taken at the first size it lists, which may differ from the first
      // picture's. An icon that lists no sizes is rendered at width by height.
      out_.icon = iconImage(second.icon, sizes.isEmpty() ? QSize(width, height) : sizes.front());
      if (out_.icon.isNull()) {
        // in_ is already set at this point, so it has to be cleared as well.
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

// The shift starts from the current colour, so repeated calls add up; ResetStateColors is the way
// back to the palette's colours. Both arguments are checked before the unchecked array access, and
// a rejected call changes nothing.
int CImageButton::ShiftStateColor(int index, int shade, bool repaint) {
  if (index < 0 || index >= ColourCount) return BadColourIndex;
  if (shade < -kMaxShade || shade > kMaxShade) return BadShade;
  auto& colour = colours_[static_cast<std::size_t>(index)];
  colour = shiftColor(colour, shade);
  if (repaint) update();
  return Done;
}

void CImageButton::ResetStateColors(bool repaint) {
  // These two are remembered so that changeEvent can tell a real change of system colours from
  // other palette events.
  defaultFace_ = paletteColour(this, QPalette::Button);
  defaultText_ = paletteColour(this, QPalette::ButtonText);
  const QRgb face = defaultFace_, text = defaultText_;
  // The order must match ColourIndex: backgrounds at even indexes, texts at odd ones.
  colours_ = {face, text, face, text, face, text};
  if (repaint) update();
}

void CImageButton::UseParentBackground(bool repaint) {
  drawTransparent_ = true;
  if (repaint) update();
}

// No repaint is requested; the new offset shows the next time the button is drawn pressed. An
// unknown style keeps the old offset.
int CImageButton::SetPressShift(int style) {
  switch (style) {
    case 0: pressedOffset_ = {1, 1}; return Done;
    case 1: pressedOffset_ = {0, 2}; return Done;
    default: return BadPressStyle;
  }
}

int CImageButton::SetAlign(int alignment, bool repaint) {
  // The range test relies on the Alignment values being consecutive.
  if (alignment < PictureLeft || alignment > PictureRight) return BadAlignment;
  alignment_ = alignment;
  if (repaint) update();
  return Done;
}

void CImageButton::SetFlat(bool flat, bool repaint) {
  flat_ = flat;
  // setHover and cancelHover both return early on a button that is not flat, so a hover left on
  // here could not be cleared by the mouse leaving.
  if (!flat_) hover_ = false;
  if (repaint) update();
}

void CImageButton::SetDrawBorder(bool draw, bool repaint) {
  drawBorder_ = draw;
  if (repaint) update();
}

void CImageButton::SetDrawFlatFocus(bool draw, bool repaint) {
  drawFlatFocus_ = draw;
  if (repaint) update();
}

void CImageButton::SetShowDisabledImage(bool show, bool repaint) {
  showDisabledImage_ = show;
  if (repaint) update();
}

void CImageButton::SetAlwaysTrack(bool always) { alwaysTrack_ = always; }

void CImageButton::SetOpenTarget(const QString& target) { target_ = target.left(kMaxTargetLength); }

void CImageButton::PreSubclassWindow(unsigned style) {
  // Type 1 ends up as the default flag with type 0. Types 2 and 3 both contain the bit of value 2
  // and so turn check-box mode on; nothing here turns it off again.
  buttonType_ = style & kTypeMask;
  if (buttonType_ & kCheckBoxBit) checkBoxMode_ = true;
  if (buttonType_ == kDefPushButton) {
    isDefault_ = true;
    buttonType_ = kPushButton;
  }
}

void CImageButton::SetButtonStyle(unsigned type, bool repaint) {
  if (type != kPushButton && type != kDefPushButton) return;
  isDefault_ = type == kDefPushButton;
  if (repaint) update();
}

void CImageButton::SetCheck(int check) {
  if (!checkBoxMode_) return;
  // Any value other than 1 or 2, such as 3, clears the check.
  checked_ = (check == 1 || check == 2) ? check : 0;
  update();
}

void CImageButton::onClicked() {
  setFocus(Qt::MouseFocusReason);
  if (checkBoxMode_) {
    // A click turns 0 into 1 and both 1 and 2 into 0, so state 2 is reached only through SetCheck.
    // The return below means a check box never opens its target.
    checked_ = checked_ ? 0 : 1;
    update();
    return;
  }
  // The desktop's handler opens the target; a target that cannot be opened says nothing.
  if (!target_.isEmpty()) QDesktopServices::openUrl(QUrl::fromUserInput(target_));
}

// This is the size of the picture shown at the moment, so it can change with hover or a press when
// the two pictures differ in size.
QSize CImageButton::PictureSize() const { return currentPicture(drawnPressed()).size(); }

// ---- hover ----

// Hover is tracked on flat buttons only, and while the program has no active window only
// when always-track is on.
void CImageButton::setHover() {
  // Each mouse move over the button ends up here; returning while hover_ is set avoids a repaint
  // per move.
  if (hover_ || !flat_) return;
  if (!alwaysTrack_ && !QApplication::activeWindow()) return;
  hover_ = true;
  update();
}

void CImageButton::cancelHover() {
  if (!hover_ || !flat_) return;
  hover_ = false;
  update();
}

void CImageButton::enterEvent(QEnterEvent* event) {
  QPushButton::enterEvent(event);
  // A left button already held on entry belongs to a drag from elsewhere, as in mouseMoveEvent.
  if ((QApplication::mouseButtons() & Qt::LeftButton) && !hover_) return;
  setHover();
}

void CImageButton::mouseMoveEvent(QMouseEvent* event) {
  QPushButton::mouseMoveEvent(event);
  // A drag that began elsewhere does not light the button up.
  if ((event->buttons() & Qt::LeftButton) && !hover_) return;
  // While the button is held down, Qt keeps sending it moves from outside its rectangle, so
  // leaving must be noticed here too. Dragging back in does not restore hover until the mouse
  // button is released, because the test above returns first.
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
  // The pointer may still be over the button; the next mouse move can then set hover again.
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
      // Comparing with the remembered colours matters because a reset discards all shifts made
      // with ShiftStateColor.
      if (paletteColour(this, QPalette::Button) != defaultFace_ ||
          paletteColour(this, QPalette::ButtonText) != defaultText_)
        ResetStateColors(true);
      break;
    default: break;
  }
}

// ---- drawing ----

bool CImageButton::drawnPressed() const { return isDown() || (checkBoxMode_ && checked_); }

const CImageButton::Picture& CImageButton::currentPicture(bool pressed) const {
  // In check-box mode only the pressed or checked state selects in_, and hover has no effect on
  // the picture. Otherwise hover selects it too. Without a second picture in_ serves every state.
  const bool useIn = checkBoxMode_ ? pressed : (pressed || hover_);
  if (useIn || out_.isNull()) return in_;
  return out_;
}

void CImageButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool pressed = drawnPressed();
  const bool focused = hasFocus();
  const QRect inside = drawBackground(painter, pressed, focused);
  drawBorder(painter, inside, pressed);

  const QString caption = text();
  QRect captionRect = rect();
  const Picture& picture = currentPicture(pressed);
  if (!picture.isNull()) {
    // placePicture also shrinks captionRect to the space the picture leaves, so it must run before
    // drawCaption.
    drawPicture(painter, picture, placePicture(captionRect, picture.size(), pressed, !caption.isEmpty()));
  }
  if (!caption.isEmpty()) drawCaption(painter, captionRect, pressed, focused);
  drawFocus(painter, focused);
}

// Returns the rectangle the border goes round: inside the black frame of a button that is
// not flat and has the focus or is the default button.
QRect CImageButton::drawBackground(QPainter& painter, bool pressed, bool focused) {
  QRect area = rect();
  if (!flat_ && (focused || isDefault_)) {
    painter.setPen(Qt::black);
    // A one-pixel outline covers one column and row more than the rectangle's size, so the
    // rectangle is reduced to stay inside the button.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    area.adjust(1, 1, -1, -1);
  }
  // Over the parent's background nothing is filled: the parent has already painted the
  // pixels under the button.
  if (drawTransparent_) return area;
  // Hover and press take precedence over focus; drawCaption picks the text colour in the same
  // order so the pair matches.
  const QRgb fill = (hover_ || pressed) ? colours_[BackgroundIn]
                    : focused           ? colours_[BackgroundFocus]
                                        : colours_[BackgroundOut];
  painter.fillRect(area, QColor(fill));
  return area;
}

void CImageButton::drawBorder(QPainter& painter, QRect r, bool pressed) {
  const QColor highlight = palette().color(QPalette::Light);
  const QColor light = palette().color(QPalette::Midlight);
  const QColor shadow = palette().color(QPalette::Dark);
  const QColor darkShadow = palette().color(QPalette::Shadow);
  auto edge3d = [&painter](QRect at, const QColor& topLeft, const QColor& bottomRight) {
    painter.setPen(topLeft);
    // The two light lines stop one pixel short, leaving the top right and bottom left corners to
    // the second colour.
    painter.drawLine(at.topLeft(), at.topRight() - QPoint(1, 0));
    painter.drawLine(at.topLeft(), at.bottomLeft() - QPoint(0, 1));
    painter.setPen(bottomRight);
    painter.drawLine(at.bottomLeft(), at.bottomRight());
    painter.drawLine(at.topRight(), at.bottomRight());
  };
  if (pressed) {
    if (!flat_) {
      painter.setPen(shadow);
      painter.drawRect(r.adjusted(0, 0, -1, -1));
    } else if (drawBorder_) {
      edge3d(r, shadow, highlight);  // sunken
    }
    return;
  }
  if (!flat_) {
    edge3d(r, highlight, darkShadow);  // raised, two pixels
    edge3d(r.adjusted(1, 1, -1, -1), light, shadow);
  } else if (hover_ && drawBorder_) {
    edge3d(r, highlight, shadow);  // raised
  }
}

// With a caption and a picture 16 wide, PictureLeft puts the picture at x 3 and starts the caption
// at 19. In a button 80 wide, PictureRight puts it at 61 and the caption runs from 3 to 60.
// Without a caption the picture is centred whatever the alignment.
QPoint CImageButton::placePicture(QRect& captionRect, QSize picture, bool pressed, bool hasCaption) const {
  const QPoint centred((width() - picture.width()) / 2, (height() - picture.height()) / 2);
  QPoint at = centred;
  switch (alignment_) {
    case PictureLeft:
      if (hasCaption) {
        at.setX(kImageMargin.x());
        captionRect.setLeft(captionRect.left() + picture.width() + kImageMargin.x());
      }
      break;
    case PictureRight:
      if (hasCaption) {
        at.setX(width() - kImageMargin.x() - picture.width());
        captionRect.setLeft(kImageMargin.x());
        captionRect.setRight(at.x() - 1);
      }
      break;
    default:
      if (hasCaption) {
        at.setY(kImageMargin.y());
        captionRect.setTop(captionRect.top() + picture.height());
      }
      break;
  }
  // In check-box mode pressed can also mean checked, and a checked button should not stay shifted.
  // drawCaption applies the same test, so picture and caption move together.
  if (pressed && !checkBoxMode_) at += pressedOffset_;
  return at;
}

void CImageButton::drawPicture(QPainter& painter, const Picture& picture, QPoint topLeft) {
  // Icons are always drawn disabled when the button is; bitmaps only with the option.
  if (!isEnabled() && (showDisabledImage_ || !picture.icon.isNull())) {
    // The picture is first flattened onto white, because disabledLook is given one opaque image
    // for bitmaps and icons alike.
    QImage onWhite(picture.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter white(&onWhite);
    if (picture.icon.isNull())
      drawMasked(white, {0, 0}, picture.bitmap);
    else
      white.drawImage(0, 0, picture.icon);
    // Painting on the image must be finished before it is read below.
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
  if (pressed && !checkBoxMode_) captionRect.translate(pressedOffset_);
  const int flags = Qt::TextWordWrap | Qt::AlignHCenter;
  QRect measured = painter.fontMetrics().boundingRect(captionRect, flags, text());
  // The flags hold no vertical alignment, so the wrapped text is measured first and its box is
  // centred in the space left for the caption.
  measured.moveCenter(captionRect.center());
  if (!isEnabled()) {
    painter.setPen(palette().color(QPalette::Light));
    // The light copy sits one pixel down and right and must come first, so that the dark text
    // covers it and looks engraved.
    painter.drawText(measured.translated(1, 1), flags, text());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawText(measured, flags, text());
    return;
  }
  const QRgb colour = (hover_ || pressed) ? colours_[TextIn] : focused ? colours_[TextFocus] : colours_[TextOut];
  painter.setPen(QColor(colour));
  painter.drawText(measured, flags, text());
}

void CImageButton::drawFocus(QPainter& painter, bool focused) {
  if (!focused || (flat_ && !drawFlatFocus_)) return;
  QPen dotted(palette().color(QPalette::WindowText), 1, Qt::DotLine);
  painter.setPen(dotted);
  painter.setBrush(Qt::NoBrush);
  // The outline's extra pixel is why the far sides take 4: in a button 80 wide it covers columns 3
  // to 76, leaving 3 free on each side.
  painter.drawRect(rect().adjusted(3, 3, -4, -4));
}

}  // namespace launchers
