// The map view offscreen: maps loaded from picture files, placed, drawn for the zoomed part
// and faded.
#include "Nvx/Dll/views/NvxMapView.h"
#include "platform/text/GbkPath.h"
#include "tools/testsupport/TestSupport.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The colour of a pixel without the bitmap's high byte.
QColor rgbAt(const QImage& image, int x, int y) { return QColor(image.pixel(x, y) & 0xFFFFFFu); }

// Each test gets a temporary directory for its picture and builds its own views, so no map, zoom
// or blend carries over from one test to the next.
class NvxMapViewTest : public ::testing::Test {
 protected:
  // A picture file of one colour; its name is Chinese, the path handed over as GBK text.
  std::string picture(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    // The name is fixed, so a second call within one test overwrites the first picture, also for a
    // view that reads its file again later.
    const std::string native = scratch.file("底图.png");
    EXPECT_TRUE(image.save(QString::fromStdString(native), "PNG"));
    // The view takes its path as GBK bytes, not in the file system's own encoding. A path that
    // cannot be converted becomes an empty string.
    return platform::text::gbkFromPath(native).value_or("");
  }
  std::unique_ptr<CNvxGeoView> view(int width, int height) {
    auto v = std::make_unique<CNvxGeoView>();
    v->resize(width, height);
    v->show();
    return v;
  }
  // A fixture member outlives the views, which are local to the test body, so the picture file is
  // still there whenever a view reloads it.
  testsupport::TempDir scratch;
};

TEST_F(NvxMapViewTest, SetMapRemovesOrRefusesTheMap) {
  auto v = view(400, 200);
  // Removing a map succeeds even when none was set.
  EXPECT_TRUE(v->SetMap(nullptr));
  EXPECT_FALSE(v->SetMap(scratch.file("missing.png").c_str()));
  EXPECT_TRUE(v->GetImgRect().IsEmpty());
  ASSERT_TRUE(v->SetMap(picture(200, 100, Qt::darkGreen).c_str()));
  EXPECT_TRUE(v->GetImgRect().IsEqual({0, 0, 200, 100}));
  EXPECT_TRUE(v->SetMap(nullptr));
  EXPECT_TRUE(v->GetImgRect().IsEmpty());
  // The file exists but holds plain text, so this refusal comes from reading the picture and not
  // from a missing file as above.
  EXPECT_FALSE(v->SetMap(scratch.write("not-a-picture.png", "plain text").c_str()));
}

TEST_F(NvxMapViewTest, TheMapFillsItsRectangleAndAZoomDrawsOnlyItsPart) {
  auto v = view(400, 200);
  // The extent has the client area's 2:1 shape, so the map covers all 400 x 200 pixels at two per
  // unit.
  ASSERT_TRUE(v->SetTotalExt({0, 100, 200, 0}));
  ASSERT_TRUE(v->SetMap(picture(200, 100, QColor(20, 140, 60)).c_str()));
  ASSERT_TRUE(v->SetMapExt(CNvxRectD{0, 100, 200, 0}, FALSE));
  ASSERT_TRUE(v->IsTrfMapAvail());
  // Grabbing renders the widget at once. The last draw rectangles describe that drawing, so the
  // grab has to come before they are read.
  QImage shown = v->grab().toImage();
  EXPECT_EQ(CRect(0, 0, 200, 100), v->LastDrawSource());
  EXPECT_EQ(CRect(0, 0, 400, 200), v->LastDrawDestination());
  EXPECT_EQ(QColor(20, 140, 60), rgbAt(shown, 200, 100));
  ASSERT_TRUE(v->DoZoomInLP(CNvxRectD{50, 75, 150, 25}));
  shown = v->grab().toImage();
  // Only the part the client area shows (the scroll bars now take their share of it), about
  // the zoom's centre (100, 50).
  CNvxRectD part = v->GetClientRectDP();
  // Converts the rectangle in place from client pixels to bitmap pixels. The expected source is
  // computed this way because the scroll bars' size, and with it the client area, is not a fixed
  // number.
  ASSERT_TRUE(v->DPtoMP(part));
  EXPECT_EQ(part.ToCRect(), v->LastDrawSource());
  EXPECT_LT(v->LastDrawSource().Width(), 200);
  // The mean of the two edges is the zoom's centre, which holds for whatever width the scroll bars
  // leave: 50 and 150 would give 100, and so would 55 and 145.
  EXPECT_EQ(100, (v->LastDrawSource().left + v->LastDrawSource().right) / 2);
  EXPECT_EQ(50, (v->LastDrawSource().top + v->LastDrawSource().bottom) / 2);
  EXPECT_EQ(CRect(0, 0, static_cast<int>(v->GetClientRectDP().right), static_cast<int>(v->GetClientRectDP().bottom)),
            v->LastDrawDestination());
}

TEST_F(NvxMapViewTest, CornerPlacement) {
  auto v = view(400, 400);
  ASSERT_TRUE(v->SetMap(picture(200, 100, Qt::darkBlue).c_str()));
  const CNvxPointD parallel[4] = {{0, 100}, {200, 100}, {0, 0}, {200, 0}};
  ASSERT_TRUE(v->SetMapExt(parallel, TRUE, TRUE));
  EXPECT_TRUE(v->GetMapExt().IsEqual({0, 100, 200, 0}));
  EXPECT_EQ(0.0f, v->GetImageRotation());
  EXPECT_FALSE(v->IsTrfImgAvail());

  CNvxPointD turned[4];
  for (int i = 0; i < 4; ++i) {
    const double a = kPi / 6;
    turned[i] = {parallel[i].x * std::cos(a) - parallel[i].y * std::sin(a),
                 parallel[i].x * std::sin(a) + parallel[i].y * std::cos(a)};
  }
  ASSERT_TRUE(v->SetMapExt(turned, TRUE, TRUE));
  const CNvxRectD once = v->GetDibRect(), onceExt = v->GetMapExt();
  // 200 cos 30 + 100 sin 30 = 223.2 and 200 sin 30 + 100 cos 30 = 186.6, rounded to whole pixels.
  EXPECT_TRUE(once.IsEqual({0, 0, 223, 187}));
  EXPECT_TRUE(v->IsTrfImgAvail());
  ASSERT_TRUE(v->SetMapExt(turned, TRUE, TRUE));  // placing twice is placing once
  EXPECT_TRUE(v->GetDibRect().IsEqual(once));
  EXPECT_TRUE(v->GetMapExt().IsEqual(onceExt));
  const double nan = std::nan("");
  const CNvxPointD damaged[4] = {{nan, 0}, {10, nan}, {0, 10}, {10, 10}};
  EXPECT_FALSE(v->SetMapExt(damaged, TRUE, TRUE));
  EXPECT_TRUE(v->GetMapExt().IsEqual(onceExt));  // the placement it had
  // The refused corners must not leave the view half placed: the transform from the earlier
  // placement still stands.
  EXPECT_TRUE(v->IsTrfMapAvail());
}

TEST_F(NvxMapViewTest, BlendFadesWithAtMost240) {
  auto v = view(400, 200);
  ASSERT_TRUE(v->SetTotalExt({0, 100, 200, 0}));
  ASSERT_TRUE(v->SetMap(picture(200, 100, Qt::black).c_str()));
  ASSERT_TRUE(v->SetMapExt(CNvxRectD{0, 100, 200, 0}, FALSE));
  // The fade mixes the picture with the background colour, so the grey values expected below hold
  // for black on white.
  v->SetColorBackground(RGB(255, 255, 255), FALSE);
  v->SetMapBlend(1.5);
  v->SetMapBlend(-0.1);
  // Neither 1.5 nor -0.1 is clamped to the nearest end: the blend stays at its starting value and
  // the picture stays black.
  EXPECT_EQ(0.0, v->GetMapBlend());
  EXPECT_EQ(QColor(0, 0, 0), rgbAt(v->GetMapDib().picture(), 10, 10));
  v->SetMapBlend(1.0);
  EXPECT_EQ(1.0, v->GetMapBlend());
  // (0 x (256 - 240) + 255 x 240) >> 8 = 239: alpha 240, not 255.
  EXPECT_EQ(QColor(239, 239, 239), rgbAt(v->GetMapDib().picture(), 10, 10));
  v->SetMapBlend(0.5);  // from the file again, faded by 120
  // (0 x 136 + 255 x 120) >> 8 = 119. Fading the already faded 239 once more would give (239 x 136
  // + 30600) >> 8 = 246, so this value shows that the second blend starts from the unfaded
  // picture.
  EXPECT_EQ(QColor(119, 119, 119), rgbAt(v->GetMapDib().picture(), 10, 10));
}

TEST_F(NvxMapViewTest, ImagePointsOnThePicture) {
  auto v = view(400, 200);
  ASSERT_TRUE(v->SetMap(picture(200, 100, Qt::gray).c_str()));
  struct Case {
    CNvxPointD ip;
    bool on;
  };
  // The right and bottom edges do not belong to the picture: x = 199 is its last column and 200 is
  // outside, as is anything left of 0.
  const Case cases[] = {{{200, 0}, false}, {{199, 99}, true}, {{0, 0}, true}, {{-0.5, 10}, false}};
  for (const Case& c : cases) EXPECT_EQ(c.on, v->IsIPInImgRect(c.ip) != FALSE) << c.ip.x << "," << c.ip.y;
}

}  // namespace

namespace {

TEST_F(NvxMapViewTest, ANewBackgroundReloadsAndTurnsTheImageAgain) {
  auto v = view(400, 400);
  ASSERT_TRUE(v->SetMap(picture(200, 100, Qt::black).c_str()));
  // Set before the corners are placed, so the turn fills the uncovered parts with white first.
  v->SetColorBackground(RGB(255, 255, 255), FALSE);
  CNvxPointD turned[4];
  const CNvxPointD plain[4] = {{0, 100}, {200, 100}, {0, 0}, {200, 0}};
  for (int i = 0; i < 4; ++i)
    turned[i] = {plain[i].x * std::cos(kPi / 6) - plain[i].y * std::sin(kPi / 6),
                 plain[i].x * std::sin(kPi / 6) + plain[i].y * std::cos(kPi / 6)};
  ASSERT_TRUE(v->SetMapExt(turned, TRUE, TRUE));
  const CNvxRectD dibRect = v->GetDibRect(), extent = v->GetMapExt();
  EXPECT_EQ(QColor(255, 255, 255), rgbAt(v->GetMapDib().picture(), 0, 0));  // uncovered corner
  // No map or corners are handed over again: the view itself must repeat the turn with the
  // placement it holds.
  v->SetColorBackground(RGB(255, 0, 0), FALSE);
  EXPECT_EQ(QColor(255, 0, 0), rgbAt(v->GetMapDib().picture(), 0, 0));
  EXPECT_EQ(QColor(0, 0, 0), rgbAt(v->GetMapDib().picture(), 111, 93));  // the middle stays the image
  // Repeating the turn on an already turned bitmap would enlarge it, so unchanged rectangles show
  // that it started from the loaded picture.
  EXPECT_TRUE(v->GetDibRect().IsEqual(dibRect));
  EXPECT_TRUE(v->GetMapExt().IsEqual(extent));
}

}  // namespace
