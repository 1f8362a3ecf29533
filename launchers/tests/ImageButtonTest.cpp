#include "launchers/ImageButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace launchers {
namespace {

constexpr QRgb kBackground = 0xFF0A141E;  // (10, 20, 30)
constexpr QRgb kTransparent = 0xFFBFBFBF;
constexpr QRgb kInk = 0xFFC81E1E;

// A parent that paints one plain colour, standing for the launcher's background picture.
class PlainParent : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgb(kBackground)); }
};

// A 20 x 20 bitmap in the ink colour whose corners have the transparent colour.
QImage cornerBitmap() {
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(kInk);
  for (QPoint corner : {QPoint(0, 0), QPoint(19, 0), QPoint(0, 19), QPoint(19, 19)}) image.setPixel(corner, kTransparent);
  return image;
}

struct ButtonOnParent {
  PlainParent parent;
  CImageButton* button = new CImageButton(&parent);
  ButtonOnParent() {
    parent.resize(100, 80);
    button->setGeometry(10, 10, 60, 50);
    button->UseParentBackground(false);
  }
  QRgb pixelOfButton(QPoint at) { return parent.grab().toImage().pixel(button->geometry().topLeft() + at); }
};

TEST(ImageButton, TransparentCornersShowTheParentsBackground) {
  ButtonOnParent fixture;
  ASSERT_EQ(fixture.button->LoadBitmapPictures(cornerBitmap(), kTransparent), CImageButton::Done);
  // No caption: the picture is centred in the 60 x 50 button.
  const QPoint picture(20, 15);
  EXPECT_EQ(fixture.pixelOfButton(picture), kBackground);
  EXPECT_EQ(fixture.pixelOfButton(picture + QPoint(19, 19)), kBackground);
  EXPECT_EQ(fixture.pixelOfButton(picture + QPoint(1, 0)), kInk);
  EXPECT_EQ(fixture.pixelOfButton(picture + QPoint(10, 10)), kInk);
  EXPECT_EQ(fixture.pixelOfButton({1, 1}), kBackground);
}

TEST(ImageButton, SecondPictureIsDrawnUntilTheMouseComesOver) {
  struct Case {
    SecondPicture::Kind kind;
    QRgb normal;
  } const cases[] = {
      {SecondPicture::None, kInk},
      {SecondPicture::Grey, qRgb(80, 80, 80)},  // 0.299*200 + 0.587*30 + 0.114*30
      {SecondPicture::Darker, qRgb(150, 22, 22)},
  };
  for (const auto& c : cases) {
    ButtonOnParent fixture;
    SecondPicture second;
    second.kind = c.kind;
    ASSERT_EQ(fixture.button->LoadBitmapPictures(cornerBitmap(), kTransparent, second), CImageButton::Done);
    const QPoint inside(30, 25);
    EXPECT_EQ(fixture.pixelOfButton(inside), c.normal) << "kind " << c.kind;
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(15, 15));
    QApplication::sendEvent(fixture.button, &enter);
    EXPECT_EQ(fixture.pixelOfButton(inside), kInk) << "kind " << c.kind;
  }
}

TEST(ImageButton, HoverRaisesTheFlatBorderAndLeavingRemovesIt) {
  ButtonOnParent fixture;
  const QRgb highlight = fixture.button->palette().color(QPalette::Light).rgb();
  const QRgb shadow = fixture.button->palette().color(QPalette::Dark).rgb();
  ASSERT_NE(highlight, kBackground);
  EXPECT_EQ(fixture.pixelOfButton({0, 0}), kBackground);

  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(15, 15));
  QApplication::sendEvent(fixture.button, &enter);
  EXPECT_TRUE(fixture.button->IsHovered());
  EXPECT_EQ(fixture.pixelOfButton({0, 0}), highlight);
  EXPECT_EQ(fixture.pixelOfButton({59, 49}), shadow);

  // Moving inside keeps the one raised border.
  QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), QPointF(30, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(fixture.button, &move);
  EXPECT_TRUE(fixture.button->IsHovered());

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(fixture.button, &leave);
  EXPECT_FALSE(fixture.button->IsHovered());
  EXPECT_EQ(fixture.pixelOfButton({0, 0}), kBackground);
}

TEST(ImageButton, DragFromOutsideDoesNotLightTheButton) {
  ButtonOnParent fixture;
  QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), QPointF(30, 30), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(fixture.button, &move);
  EXPECT_FALSE(fixture.button->IsHovered());
}

TEST(ImageButton, PictureSitsAboveTheCaptionAndMovesWhilePressed) {
  struct Case {
    const char* what;
    int pressStyle;
    bool down;
    QPoint shift;
  } const cases[] = {
      {"normal", 0, false, {0, 0}},
      {"pressed, style 0", 0, true, {1, 1}},
      {"pressed, style 1", 1, true, {0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ButtonOnParent fixture;
    fixture.button->setText(QStringLiteral("GPS"));
    ASSERT_EQ(fixture.button->SetPressShift(c.pressStyle), CImageButton::Done);
    ASSERT_EQ(fixture.button->LoadBitmapPictures(cornerBitmap(), kTransparent), CImageButton::Done);
    fixture.button->setDown(c.down);
    // With a caption the 20 x 20 picture is centred across the 60-pixel button, 3 pixels
    // below its top edge.
    const QPoint picture = QPoint(20, 3) + c.shift;
    EXPECT_EQ(fixture.pixelOfButton(picture + QPoint(1, 0)), kInk);
    EXPECT_EQ(fixture.pixelOfButton(picture + QPoint(18, 19)), kInk);
    EXPECT_EQ(fixture.pixelOfButton(picture + QPoint(1, -1)), kBackground);
    EXPECT_EQ(fixture.pixelOfButton(picture + QPoint(-1, 1)), kBackground);
  }
}

TEST(ImageButton, DoubleClickGivesTwoClicks) {
  CImageButton button;
  button.resize(40, 40);
  QSignalSpy clicks(&button, &QPushButton::clicked);
  const QPointF at(10, 10);
  auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
    QMouseEvent event(type, at, button.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&button, &event);
  };
  // The order a double click arrives in: press, release, double click, release.
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  send(QEvent::MouseButtonDblClick, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  EXPECT_EQ(clicks.count(), 2);
}

TEST(ImageButton, SettersRefuseBadValuesAndChangeNothing) {
  CImageButton button;
  const QRgb before = button.StateColor(CImageButton::BackgroundIn);
  struct Case {
    int index, shade, expected;
  } const cases[] = {
      {6, 10, CImageButton::BadColourIndex}, {-1, 10, CImageButton::BadColourIndex},
      {0, 256, CImageButton::BadShade},      {0, -256, CImageButton::BadShade},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(button.ShiftStateColor(c.index, c.shade, false), c.expected) << c.index << " " << c.shade;
    EXPECT_EQ(button.StateColor(CImageButton::BackgroundIn), before);
  }
  EXPECT_EQ(button.SetPressShift(2), CImageButton::BadPressStyle);
  EXPECT_EQ(button.SetPressShift(1), CImageButton::Done);

  EXPECT_EQ(button.ShiftStateColor(CImageButton::BackgroundIn, 255, false), CImageButton::Done);
  EXPECT_EQ(button.StateColor(CImageButton::BackgroundIn),
            shiftColor(before, 255));
  button.ResetStateColors(false);
  EXPECT_EQ(button.StateColor(CImageButton::BackgroundIn), before);
}

TEST(ImageButton, SystemColourChangeResetsTheStateColours) {
  ButtonOnParent fixture;
  CImageButton& button = *fixture.button;
  ASSERT_EQ(button.ShiftStateColor(CImageButton::BackgroundIn, 30, false), CImageButton::Done);
  ASSERT_EQ(button.ShiftStateColor(CImageButton::TextOut, 40, false), CImageButton::Done);
  const QPalette before = QApplication::palette();
  QPalette changed = before;
  changed.setColor(QPalette::Button, QColor(12, 34, 56));
  changed.setColor(QPalette::ButtonText, QColor(200, 10, 20));
  QApplication::setPalette(changed);
  // The new colours reach the widgets through the event loop.
  QApplication::processEvents();
  const QRgb face = button.palette().color(QPalette::Button).rgb();
  const QRgb text = button.palette().color(QPalette::ButtonText).rgb();
  std::array<QRgb, CImageButton::ColourCount> colours{};
  for (int i = 0; i < CImageButton::ColourCount; ++i) colours[static_cast<std::size_t>(i)] = button.StateColor(i);
  QApplication::setPalette(before);
  EXPECT_EQ(face, qRgb(12, 34, 56));
  EXPECT_EQ(colours, (std::array<QRgb, CImageButton::ColourCount>{face, text, face, text, face, text}));
}

TEST(ImageButton, FocusLossDisablingAndDeactivationCancelHover) {
  struct Case {
    const char* what;
    std::function<void(CImageButton&)> cancel;
  } const cases[] = {
      {"focus loss", [](CImageButton& b) { QFocusEvent e(QEvent::FocusOut); QApplication::sendEvent(&b, &e); }},
      {"disabled", [](CImageButton& b) { b.setEnabled(false); }},
      {"deactivation", [](CImageButton& b) { QEvent e(QEvent::ActivationChange); QApplication::sendEvent(&b, &e); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ButtonOnParent fixture;
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(15, 15));
    QApplication::sendEvent(fixture.button, &enter);
    ASSERT_TRUE(fixture.button->IsHovered());
    c.cancel(*fixture.button);
    EXPECT_FALSE(fixture.button->IsHovered());
  }
}

TEST(ImageButton, MissingPictureLeavesTheButtonWithoutOne) {
  CImageButton button;
  ASSERT_EQ(button.LoadBitmapPictures(cornerBitmap(), kTransparent), CImageButton::Done);
  EXPECT_EQ(button.LoadBitmapPictures(QImage(), kTransparent), CImageButton::NoPictureSize);
  EXPECT_TRUE(button.PictureSize().isEmpty());
  EXPECT_EQ(button.LoadIconPictures(QIcon(), 42, 42), CImageButton::NoPictureSize);
  EXPECT_TRUE(button.PictureSize().isEmpty());
}

}  // namespace
}  // namespace launchers
