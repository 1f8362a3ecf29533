// Cursors loaded from a module's cursor files: the picture and hot spot of the file, a
// damaged or missing file refused, and SetCursor giving a loaded cursor to the window.
#include "platform/ui/Cursor.h"
#include "platform/ui/tests/CursorFileFixture.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::ui::kCursorResource;
using uitest::cursorFile;

HINSTANCE cursorModule() {
  // Filled on the first call and then shared, so the resources are added once however many cases
  // run.
  static HINSTANCE module = [] {
    HINSTANCE m = platform::ui::resourceModule("CursorTestModule");
    m->addResource(kCursorResource, 300, cursorFile(5, 9));
    m->addResource(kCursorResource, 301, cursorFile(500, 40));  // hot spot outside the picture
    std::vector<std::uint8_t> icon = cursorFile(0, 0);
    // The type word decides: 1 marks an icon file, 2 a cursor file. The rest of the bytes stay
    // valid.
    icon[2] = 1;
    m->addResource(kCursorResource, 310, icon);
    std::vector<std::uint8_t> cut = cursorFile(1, 1);
    // The file header takes 6 bytes and one directory entry 16, so 21 is one byte short of a
    // complete directory.
    cut.resize(21);
    m->addResource(kCursorResource, 311, cut);
    std::vector<std::uint8_t> noPicture = cursorFile(1, 1);
    // Keeps the complete directory but only 18 bytes of the picture it points to.
    noPicture.resize(40);
    m->addResource(kCursorResource, 312, noPicture);
    // Valid cursor bytes stored under the icon type, which a cursor lookup must not find.
    m->addResource(platform::ui::ResourceType::Icon, 313, cursorFile(1, 1));
    return m;
  }();
  return module;
}

struct LoadCase {
  unsigned id;
  const char* what;
  bool loads;
  // The hot spot expected after loading, looked at only when the file loads. A point outside the
  // 32 x 32 picture is moved to its edge: (500, 40) becomes (31, 31).
  int hotX, hotY;
};

class CursorLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(CursorLoad, TakesThePictureAndHotSpotOfTheFile) {
  const LoadCase c = GetParam();
  HCURSOR cursor = platform::ui::LoadCursor(cursorModule(), c.id);
  ASSERT_EQ(cursor != nullptr, c.loads) << c.what;
  // Reached without a cursor only where the case expects none, so there is nothing further to
  // compare.
  if (!cursor) return;
  const QCursor qt = platform::ui::qtCursorOf(cursor);
  EXPECT_EQ(qt.hotSpot(), QPoint(c.hotX, c.hotY)) << c.what;
  EXPECT_EQ(qt.pixmap().size(), QSize(32, 32)) << c.what;
  EXPECT_TRUE(platform::ui::DestroyCursor(cursor));
}

INSTANTIATE_TEST_SUITE_P(Cursor, CursorLoad,
                         testing::Values(LoadCase{300, "a cursor file", true, 5, 9},
                                         LoadCase{301, "hot spot kept inside", true, 31, 31},
                                         LoadCase{310, "an icon file", false, 0, 0},
                                         LoadCase{311, "shorter than its directory", false, 0, 0},
                                         LoadCase{312, "no picture after the directory", false, 0, 0},
                                         LoadCase{313, "an icon resource of that id", false, 0, 0},
                                         LoadCase{399, "no such resource", false, 0, 0}));

TEST(CursorHandles, StandardCursorsAreNotDestroyedAndNullIsTheArrow) {
  EXPECT_FALSE(platform::ui::LoadCursor(nullptr, 300));
  HCURSOR wait = platform::ui::LoadStandardCursor(platform::ui::IDC_WAIT);
  // Standard cursors are shared, so destroying one is refused, and the handle must still give its
  // shape afterwards.
  EXPECT_FALSE(platform::ui::DestroyCursor(wait));
  EXPECT_FALSE(platform::ui::DestroyCursor(nullptr));
  EXPECT_EQ(platform::ui::qtCursorOf(wait).shape(), Qt::WaitCursor);
  EXPECT_EQ(platform::ui::qtCursorOf(nullptr).shape(), Qt::ArrowCursor);
}

}  // namespace
