/*
 * Checks CImageButton through what it paints and what it reports. Pixels are read from a grab of a
 * parent painted in one plain colour, and mouse, focus and window events are handed straight to
 * the button, so no real pointer is involved. Where a case could leave hover or pressed state
 * behind, a fresh parent and button are built for it. The application palette and the handler of
 * file addresses are shared by the whole process, so the tests that change them put them back
 * before they compare results.
 */
#include "launchers/ImageButton.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace launchers {
namespace {

// The three colours differ from one another, so a single pixel tells what was drawn there. All
// have alpha 255 because QImage::pixel returns full alpha for an opaque image and the tests
// compare whole QRgb values.
constexpr QRgb kBackground = 0xFF0A141E;  // (10, 20, 30)
constexpr QRgb kTransparent = 0xFFBFBFBF;
// (200, 30, 30); the grey and darker values expected further down are worked out from it.
constexpr QRgb kInk = 0xFFC81E1E;

// A parent that paints one plain colour, standing for the launcher's background picture.
class PlainParent : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgb(kBackground)); }
};

// A 20 x 20 bitmap in the ink colour whose corners have the transparent colour.
QImage cornerBitmap() {
  // RGB32 has no alpha channel, so only the colour of the corners can mark them as transparent.
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(kInk);
  for (QPoint corner : {QPoint(0, 0), QPoint(19, 0), QPoint(0, 19), QPoint(19, 19)}) image.setPixel(corner, kTransparent);
  return image;
}

// The parent owns the button and deletes it. It must be declared before the button, whose
// initialiser takes the parent's address.
struct ButtonOnParent {
  PlainParent parent;
  CImageButton* button = new CImageButton(&parent);
  ButtonOnParent() {
    parent.resize(100, 80);
    button->setGeometry(10, 10, 60, 50);
    // The false does not turn the parent's background off: after this call the tests expect
    // kBackground wherever the button draws nothing of its own.
    button->UseParentBackground(false);
  }
  // Grabs the parent and not the button, so that the background below the button is in the picture
  // too. The point is relative to the button: (0, 0) is read at (10, 10) of the grab. Each call
  // paints everything anew, so it shows the state of the moment, and the parent need not be
  // visible.
  QRgb pixelOfButton(QPoint at) { return parent.grab().toImage().pixel(button->geometry().topLeft() + at); }
};

TEST(ImageButton, TransparentCornersShowTheParentsBackground) {
  ButtonOnParent fixture;
  ASSERT_EQ(fixture.button->LoadBitmapPictures(cornerBitmap(), kTransparent), CImageButton::Done);
  // No caption: the picture is centred in the 60 x 50 button.
  const QPoint picture(20, 15);
  // (60 - 20) / 2 = 20 and (50 - 20) / 2 = 15 give the picture's place. The ink expected right
  // beside the first corner, at (1, 0), shows that the corner is a transparent pixel and not a
  // spot the picture misses.
  EXPECT_EQ(fixture.pixelOfButton(picture), kBackground);
  EXPECT_EQ(fixture.pixelOfButton(picture + QPoint(19, 19)), kBackground);
  EXPECT_EQ(fixture.pixelOfButton(picture + QPoint(1, 0)), kInk);
  EXPECT_EQ(fixture.pixelOfButton(picture + QPoint(10, 10)), kInk);
  EXPECT_EQ(fixture.pixelOfButton({1, 1}), kBackground);
}

TEST(ImageButton, SecondPictureIsDrawnUntilTheMouseComesOver) {
  struct Case {
    SecondPicture::Kind kind;
    // The centre colour while the mouse is away. Grey: 59.8 + 17.61 + 3.42 = 80.83, cut to 80.
    // Darker by a factor of 0.25: 200 - 50 = 150, and 30 - 7.5 = 22.5, cut to 22.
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
    // Pixel (10, 10) of the picture, well away from its transparent corners.
    const QPoint inside(30, 25);
    EXPECT_EQ(fixture.pixelOfButton(inside), c.normal) << "kind " << c.kind;
    // The point (5, 5) is on the button but outside the picture, so it is entering the button that
    // brings the first picture back, not touching the picture.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(15, 15));
    QApplication::sendEvent(fixture.button, &enter);
    EXPECT_EQ(fixture.pixelOfButton(inside), kInk) << "kind " << c.kind;
  }
}

TEST(ImageButton, HoverRaisesTheFlatBorderAndLeavingRemovesIt) {
  ButtonOnParent fixture;
  const QRgb highlight = fixture.button->palette().color(QPalette::Light).rgb();
  const QRgb shadow = fixture.button->palette().color(QPalette::Dark).rgb();
  // If the two colours were equal, the corner would look the same with and without the border and
  // the checks below would prove nothing.
  ASSERT_NE(highlight, kBackground);
  EXPECT_EQ(fixture.pixelOfButton({0, 0}), kBackground);

  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(15, 15));
  QApplication::sendEvent(fixture.button, &enter);
  EXPECT_TRUE(fixture.button->IsHovered());
  EXPECT_EQ(fixture.pixelOfButton({0, 0}), highlight);
  // The last pixel of the 60 x 50 button, at (60 - 1, 50 - 1): the raised border is light at the
  // top left and dark at the bottom right.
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
  // The first button argument is the one that changed, none for a move; the second is the one
  // held. A move with the left button held, without a press on this button before it, is a drag
  // that began elsewhere.
  QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), QPointF(30, 30), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(fixture.button, &move);
  EXPECT_FALSE(fixture.button->IsHovered());
}

TEST(ImageButton, PictureSitsAboveTheCaptionAndMovesWhilePressed) {
  struct Case {
    const char* what;
    int pressStyle;
    bool down;
    // How far the picture moves from its normal place: style 0 goes one pixel right and down,
    // style 1 two pixels straight down.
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
    // Sets the pressed look without a mouse event, so neither hover nor a click takes part.
    fixture.button->setDown(c.down);
    // With a caption the 20 x 20 picture is centred across the 60-pixel button, 3 pixels
    // below its top edge.
    const QPoint picture = QPoint(20, 3) + c.shift;
    // Two ink pixels next to opposite corners and two background pixels just outside the top and
    // left edges fix the place to the pixel. For style 1 the picture starts at (20, 5): ink at
    // (21, 5) and (38, 24), background at (21, 4) and (19, 6).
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
  // held is the set of buttons down after the event: the left one for a press, none for a release.
  // The point (10, 10) stays inside the 40 x 40 button, since a release outside would not count as
  // a click.
  auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
    QMouseEvent event(type, at, button.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&button, &event);
  };
  // The order a double click arrives in: press, release, double click, release.
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  send(QEvent::MouseButtonDblClick, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  // The double click event takes the place of the second press, so it has to push the button down
  // again for the second release to give a click.
  EXPECT_EQ(clicks.count(), 2);
}

TEST(ImageButton, SettersRefuseBadValuesAndChangeNothing) {
  CImageButton button;
  const QRgb before = button.StateColor(CImageButton::BackgroundIn);
  struct Case {
    // The rows lie one step outside the limits: colour indexes run from 0 to 5, shades from -255
    // to 255.
    int index, shade, expected;
  } const cases[] = {
      {6, 10, CImageButton::BadColourIndex}, {-1, 10, CImageButton::BadColourIndex},
      {0, 256, CImageButton::BadShade},      {0, -256, CImageButton::BadShade},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(button.ShiftStateColor(c.index, c.shade, false), c.expected) << c.index << " " << c.shade;
    // A refused call must leave the colour as it was, not cut the value to the nearest limit and
    // use it.
    EXPECT_EQ(button.StateColor(CImageButton::BackgroundIn), before);
  }
  EXPECT_EQ(button.SetPressShift(2), CImageButton::BadPressStyle);
  EXPECT_EQ(button.SetPressShift(1), CImageButton::Done);

  // 255 is the largest shade that is taken. shiftColor cuts it to the room above the brightest
  // channel: (200, 240, 250) would become (205, 245, 255).
  EXPECT_EQ(button.ShiftStateColor(CImageButton::BackgroundIn, 255, false), CImageButton::Done);
  EXPECT_EQ(button.StateColor(CImageButton::BackgroundIn),
            shiftColor(before, 255));
  // Returns to the colour from before the shift, so shifts are not undone one by one.
  button.ResetStateColors(false);
  EXPECT_EQ(button.StateColor(CImageButton::BackgroundIn), before);
}

TEST(ImageButton, SystemColourChangeResetsTheStateColours) {
  ButtonOnParent fixture;
  CImageButton& button = *fixture.button;
  // Two colours are shifted first, one background and one text, so that a reset can be told from
  // colours that were never touched.
  ASSERT_EQ(button.ShiftStateColor(CImageButton::BackgroundIn, 30, false), CImageButton::Done);
  ASSERT_EQ(button.ShiftStateColor(CImageButton::TextOut, 40, false), CImageButton::Done);
  const QPalette before = QApplication::palette();
  QPalette changed = before;
  changed.setColor(QPalette::Button, QColor(12, 34, 56));
  changed.setColor(QPalette::ButtonText, QColor(200, 10, 20));
  QApplication::setPalette(changed);
  // The new colours reach the widgets through the event loop.
  QApplication::processEvents();
  // All values are read before the old palette is restored; the comparisons come after it, so a
  // failing one cannot leave the changed palette to later tests.
  const QRgb face = button.palette().color(QPalette::Button).rgb();
  const QRgb text = button.palette().color(QPalette::ButtonText).rgb();
  std::array<QRgb, CImageButton::ColourCount> colours{};
  for (int i = 0; i < CImageButton::ColourCount; ++i) colours[static_cast<std::size_t>(i)] = button.StateColor(i);
  QApplication::setPalette(before);
  EXPECT_EQ(face, qRgb(12, 34, 56));
  // Even indexes hold the button face, odd ones the button text. The shifts by 30 and 40 are gone,
  // not added to the new colours.
  EXPECT_EQ(colours, (std::array<QRgb, CImageButton::ColourCount>{face, text, face, text, face, text}));
}

TEST(ImageButton, FocusLossDisablingAndDeactivationCancelHover) {
  struct Case {
    const char* what;
    // What takes the hover away. The test sends no Leave event, so this step alone has to clear
    // it.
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

TEST(ImageButton, AlignmentPutsThePictureBesideOrAboveTheCaption) {
  const struct Case {
    const char* what;
    int alignment;
    bool caption;
    // With a caption the picture keeps 3 pixels from its own side: x = 3 on the left, 60 - 20 - 3
    // = 37 on the right, y = 3 above. Without one, left and right alike centre it at (20, 15).
    QPoint picture;    // where the 20 x 20 picture's top-left corner lands in the 60 x 50 button
    QRect captionSide; // where the caption's ink is; empty: no caption
    QRect noInk;       // an area beside the picture that stays background
  } cases[] = {
      {"left, with caption", CImageButton::PictureLeft, true, {3, 15}, {24, 0, 36, 50}, {0, 0, 3, 50}},
      {"left, alone", CImageButton::PictureLeft, false, {20, 15}, {}, {0, 0, 19, 50}},
      {"above, with caption", CImageButton::PictureAbove, true, {20, 3}, {0, 24, 60, 26}, {0, 0, 19, 23}},
      {"right, with caption", CImageButton::PictureRight, true, {37, 15}, {0, 0, 36, 50}, {58, 0, 2, 50}},
      {"right, alone", CImageButton::PictureRight, false, {20, 15}, {}, {41, 0, 19, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ButtonOnParent fixture;
    CImageButton& button = *fixture.button;
    ASSERT_EQ(button.SetAlign(c.alignment, false), CImageButton::Done);
    if (c.caption) button.setText(QStringLiteral("GPS"));
    ASSERT_EQ(button.LoadBitmapPictures(cornerBitmap(), kTransparent), CImageButton::Done);
    // One grab serves all checks of the case, because counting ink reads up to 36 x 50 = 1800
    // pixels and pixelOfButton would repaint for each.
    const QImage shot = fixture.parent.grab().toImage();
    const QPoint origin = button.geometry().topLeft();
    auto at = [&](QPoint p) { return shot.pixel(origin + p); };
    EXPECT_EQ(at(c.picture + QPoint(1, 0)), kInk);
    EXPECT_EQ(at(c.picture + QPoint(18, 19)), kInk);
    EXPECT_EQ(at(c.picture + QPoint(-1, 1)), kBackground);
    EXPECT_EQ(at(c.picture + QPoint(20, 1)), kBackground);
    // Counts the pixels that differ from the background, whatever their colour, so the softened
    // edges of letters count as well.
    auto inkIn = [&](QRect area) {
      int ink = 0;
      // QRect's bottom and right are the last row and column inside it, hence <=: the area {24, 0,
      // 36, 50} ends at column 59.
      for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ink += at({x, y}) != kBackground;
      return ink;
    };
    if (!c.captionSide.isEmpty()) EXPECT_GT(inkIn(c.captionSide), 0) << "the caption";
    EXPECT_EQ(inkIn(c.noInk), 0);
  }
  CImageButton button;
  EXPECT_EQ(button.SetAlign(3), CImageButton::BadAlignment);
  EXPECT_EQ(button.SetAlign(-1), CImageButton::BadAlignment);
}

TEST(ImageButton, TemplateStyleGivesCheckBoxModeAndTheDefaultFlag) {
  const struct Case {
    unsigned style;
    bool checkBox, isDefault;
    // The type kept after the call. Style 1 becomes type 0 with the default flag set, while 2, 3
    // and 6 keep their number and are check boxes; 4 keeps its number and is none. 0x50010001
    // gives the same as 0x1, so its high bits have no say.
    unsigned type;
  } cases[] = {
      {0x0, false, false, 0},  {0x1, false, true, 0},      {0x2, true, false, 2},  {0x3, true, false, 3},
      {0x4, false, false, 4},  {0x6, true, false, 6},      {0x50010001, false, true, 0},
  };
  for (const Case& c : cases) {
    CImageButton button;
    button.PreSubclassWindow(c.style);
    EXPECT_EQ(button.IsCheckBox(), c.checkBox) << std::hex << c.style;
    EXPECT_EQ(button.IsDefaultButton(), c.isDefault) << std::hex << c.style;
    EXPECT_EQ(button.ButtonType(), c.type) << std::hex << c.style;
    // The dialog code follows the default flag alone: the check boxes among the rows answer like a
    // plain button.
    EXPECT_EQ(button.GetDlgCode(), c.isDefault ? CImageButton::kDlgCodeDefPushButton
                                               : CImageButton::kDlgCodeUndefPushButton);
  }
  CImageButton button;
  // The type before any style has been given; none of the rows above yields it.
  EXPECT_EQ(button.ButtonType(), 31u);
  button.SetButtonStyle(1);
  EXPECT_TRUE(button.IsDefaultButton());
  // Sent while the flag is set, so that leaving it alone can be told from clearing it.
  button.SetButtonStyle(5);
  EXPECT_TRUE(button.IsDefaultButton()) << "other types leave the flag";
  button.SetButtonStyle(0);
  EXPECT_FALSE(button.IsDefaultButton());
}

TEST(ImageButton, CheckBoxModeTogglesOnClickAndShowsTheFirstPictureWhileChecked) {
  ButtonOnParent fixture;
  CImageButton& button = *fixture.button;
  // Comes before PreSubclassWindow makes the button a check box, so the call must have no effect.
  button.SetCheck(1);
  EXPECT_EQ(button.GetCheck(), 0) << "a push button has no check";
  button.PreSubclassWindow(3);
  SecondPicture grey;
  grey.kind = SecondPicture::Grey;
  ASSERT_EQ(button.LoadBitmapPictures(cornerBitmap(), kTransparent, grey), CImageButton::Done);
  const QPoint inside(30, 25);
  EXPECT_EQ(fixture.pixelOfButton(inside), qRgb(80, 80, 80));

  button.click();
  EXPECT_EQ(button.GetCheck(), 1);
  // Checked draws as pressed, with the first picture, but nothing moves.
  EXPECT_EQ(fixture.pixelOfButton(inside), kInk);
  EXPECT_EQ(fixture.pixelOfButton({20, 15}), kBackground) << "the transparent corner stays in place";
  // This pixel shows that nothing moved: with the pressed shift of (1, 1) the picture would start
  // at (21, 16) and the background would show here.
  EXPECT_EQ(fixture.pixelOfButton({21, 15}), kInk);
  button.click();
  EXPECT_EQ(button.GetCheck(), 0);
  EXPECT_EQ(fixture.pixelOfButton(inside), qRgb(80, 80, 80));

  // The order matters for the last row: 7 follows 1, so reading 0 means that an unknown value
  // clears the check and is not just ignored.
  const struct {
    int set, expected;
  } checks[] = {{2, 2}, {0, 0}, {1, 1}, {7, 0}};
  for (const auto& c : checks) {
    button.SetCheck(c.set);
    EXPECT_EQ(button.GetCheck(), c.expected) << c.set;
  }
}

// Stands for the desktop's handler of file targets.
class OpenedTargets : public QObject {
  Q_OBJECT

 public:
  // Kept in the order of the calls, so one comparison covers both how many targets were opened and
  // which.
  QList<QUrl> opened;

 public slots:
  // QDesktopServices finds this method by its name, so it must stay a slot called open that takes
  // a QUrl.
  void open(const QUrl& url) { opened << url; }
};

TEST(ImageButton, AClickOpensTheTargetOnlyOutsideCheckBoxMode) {
  OpenedTargets desktop;
  // From here on file addresses go to the recorder and not to a program of the desktop. The
  // recorder must live until the handler is unset.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
  // Characters outside ASCII check that the path survives being turned into a file address.
  const QString target = QStringLiteral("/opt/测量/readme.txt");
  {
    CImageButton button;
    button.click();
    EXPECT_TRUE(desktop.opened.isEmpty()) << "no target, nothing opened";
    button.SetOpenTarget(target);
    button.click();
    // 300 characters are cut to kMaxTargetLength. No click follows while this target is set, so it
    // adds nothing to the record.
    button.SetOpenTarget(QString(300, QLatin1Char('a')));
    EXPECT_EQ(button.OpenTarget().size(), CImageButton::kMaxTargetLength);
    // An empty target switches opening off again; the click after it must record nothing.
    button.SetOpenTarget({});
    button.click();
  }
  {
    CImageButton checkBox;
    checkBox.PreSubclassWindow(2);
    checkBox.SetOpenTarget(target);
    checkBox.click();
    EXPECT_EQ(checkBox.GetCheck(), 1);
  }
  // Unset before the comparison and before the recorder is destroyed. The checks above are EXPECT
  // and do not leave the test early, so this line is reached even when one fails.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  // Of the five clicks only the second, on the push button with its target set, may have opened
  // something.
  EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(target)});
}

TEST(ImageButton, ButtonsThatAreNotFlatAlwaysHaveTheirBorder) {
  const QRgb highlight = QApplication::palette().color(QPalette::Light).rgb();
  const QRgb midlight = QApplication::palette().color(QPalette::Midlight).rgb();
  const QRgb shadow = QApplication::palette().color(QPalette::Dark).rgb();
  const QRgb darkShadow = QApplication::palette().color(QPalette::Shadow).rgb();
  const struct Case {
    const char* what;
    bool down, isDefault;
    // The border's outer and inner ring at the top left. Pressed has a single ring, so the
    // background shows at (1, 1); the default button has a black frame outside, which pushes the
    // highlight one pixel inwards.
    QRgb corner, inner;  // pixels (0, 0) and (1, 1)
    QRgb bottomRight;    // pixel (59, 49)
  } cases[] = {
      {"normal", false, false, highlight, midlight, darkShadow},
      {"pressed", true, false, shadow, kBackground, shadow},
      {"default", false, true, qRgb(0, 0, 0), highlight, qRgb(0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ButtonOnParent fixture;
    fixture.button->SetFlat(false, false);
    if (c.isDefault) fixture.button->PreSubclassWindow(1);
    // Set after the style, so the border must come from the state at the time of painting.
    fixture.button->setDown(c.down);
    EXPECT_EQ(fixture.pixelOfButton({0, 0}), c.corner);
    EXPECT_EQ(fixture.pixelOfButton({1, 1}), c.inner);
    EXPECT_EQ(fixture.pixelOfButton({59, 49}), c.bottomRight);
    // No hover on a button that is not flat.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(15, 15));
    QApplication::sendEvent(fixture.button, &enter);
    EXPECT_FALSE(fixture.button->IsHovered());
  }
}

TEST(ImageButton, FlatBorderAndFocusRectangleFollowTheirOptions) {
  ButtonOnParent fixture;
  CImageButton& button = *fixture.button;
  button.SetDrawBorder(false, false);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(15, 15));
  QApplication::sendEvent(&button, &enter);
  ASSERT_TRUE(button.IsHovered());
  EXPECT_EQ(fixture.pixelOfButton({0, 0}), kBackground) << "hovered without a border";
  // The hover from before still holds: switching the option alone brings the border back, without
  // a new enter event.
  button.SetDrawBorder(true, false);
  EXPECT_EQ(fixture.pixelOfButton({0, 0}), button.palette().color(QPalette::Light).rgb());

  fixture.parent.show();
  // A widget gets the keyboard focus only in an active window, so the parent is shown and
  // activated before setFocus.
  QApplication::setActiveWindow(&fixture.parent);
  button.setFocus();
  ASSERT_TRUE(button.hasFocus());
  const QRgb focusInk = button.palette().color(QPalette::WindowText).rgb();
  ASSERT_NE(focusInk, kBackground);
  // The dotted rectangle 3 pixels inside the edge: its dots along the top side.
  auto focusDots = [&] {
    const QImage shot = fixture.parent.grab().toImage();
    int dots = 0;
    // The top side runs from x = 3 to 56, which is 54 pixels. A dotted line inks only some of
    // them, so the checks ask for more than 10 and not for an exact number.
    for (int x = 3; x < 57; ++x) dots += shot.pixel(button.geometry().topLeft() + QPoint(x, 3)) == focusInk;
    return dots;
  };
  EXPECT_EQ(focusDots(), 0) << "a flat button draws no focus rectangle";
  button.SetDrawFlatFocus(true, false);
  EXPECT_GT(focusDots(), 10);
  button.SetDrawFlatFocus(false, false);
  // The flat focus option has just been switched off, so the dots can only come from the button no
  // longer being flat.
  button.SetFlat(false, false);
  EXPECT_GT(focusDots(), 10) << "a button that is not flat always does";
  button.clearFocus();
  EXPECT_EQ(focusDots(), 0) << "without the focus";
}

TEST(ImageButton, DisabledBitmapsLookDisabledOnlyWithTheOption) {
  for (bool show : {true, false}) {
    SCOPED_TRACE(show ? "shown disabled" : "shown as it is");
    ButtonOnParent fixture;
    fixture.button->SetShowDisabledImage(show, false);
    ASSERT_EQ(fixture.button->LoadBitmapPictures(cornerBitmap(), kTransparent), CImageButton::Done);
    // The picture was loaded while the button was enabled, so the disabled look has to follow the
    // button's state and not the moment of loading.
    fixture.button->setEnabled(false);
    const QRgb centre = fixture.pixelOfButton({30, 25});
    if (show)
      EXPECT_NE(centre, kInk);
    else
      EXPECT_EQ(centre, kInk);
  }
}

TEST(ImageButton, WithoutAlwaysTrackOnlyAnActiveProgramLightsTheButton) {
  ButtonOnParent fixture;
  fixture.button->SetAlwaysTrack(false);
  // No window of the program is active now, which is the state in which the enter event must be
  // ignored.
  QApplication::setActiveWindow(nullptr);
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(15, 15));
  QApplication::sendEvent(fixture.button, &enter);
  EXPECT_FALSE(fixture.button->IsHovered());
  fixture.parent.show();
  QApplication::setActiveWindow(&fixture.parent);
  // The same event once more; only the active window has changed, so it alone decides.
  QApplication::sendEvent(fixture.button, &enter);
  EXPECT_TRUE(fixture.button->IsHovered());
}

TEST(ImageButton, MissingPictureLeavesTheButtonWithoutOne) {
  CImageButton button;
  // A picture is loaded first, so that the failed load has to drop the old one and not merely
  // leave an empty button empty.
  ASSERT_EQ(button.LoadBitmapPictures(cornerBitmap(), kTransparent), CImageButton::Done);
  EXPECT_EQ(button.LoadBitmapPictures(QImage(), kTransparent), CImageButton::NoPictureSize);
  EXPECT_TRUE(button.PictureSize().isEmpty());
  // The size asked for does not count: a null icon has no picture, and PictureSize stays empty
  // rather than 42 x 42.
  EXPECT_EQ(button.LoadIconPictures(QIcon(), 42, 42), CImageButton::NoPictureSize);
  EXPECT_TRUE(button.PictureSize().isEmpty());
}

}  // namespace
}  // namespace launchers

#include "ImageButtonTest.moc"
