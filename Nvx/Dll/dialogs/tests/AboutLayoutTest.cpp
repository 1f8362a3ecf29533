// The about box's arithmetic: the optional buttons' places and the picture's hot areas.
#include "Nvx/Dll/dialogs/NvxAboutLayout.h"

#include <gtest/gtest.h>

namespace {

// Each result is the button's slot, or -1 for a hidden button: with the first hidden, the other
// two move up to slots 0 and 1.
TEST(AboutLayoutTest, ShownButtonsTakeTheSlotsFromTheFirstOnWithoutGaps) {
  struct Case {
    std::array<BOOL, 3> shown;
    std::array<int, 3> places;
  };
  const Case cases[] = {
      {{TRUE, FALSE, FALSE}, {0, -1, -1}}, {{TRUE, TRUE, TRUE}, {0, 1, 2}},  {{FALSE, TRUE, TRUE}, {-1, 0, 1}},
      {{FALSE, FALSE, TRUE}, {-1, -1, 0}}, {{TRUE, FALSE, TRUE}, {0, -1, 1}}, {{FALSE, FALSE, FALSE}, {-1, -1, -1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.places, NvxAboutButtonSlots(c.shown)) << c.shown[0] << c.shown[1] << c.shown[2];
}

TEST(AboutLayoutTest, HotAreasFollowThePicturesPlace) {
  const QRect area(QPoint(52, 293), QPoint(83, 301));
  // A picture at (11, 11) sized 78 by 297 leaves the area unchanged. Moving it by 10 shifts the
  // area by 10; doubling its size turns the 32 by 9 area into 64 by 18, measured from the
  // picture's corner.
  EXPECT_EQ(area, NvxAboutHotRect(area, QRect(11, 11, 78, 297)));
  EXPECT_EQ(QRect(QPoint(62, 303), QPoint(93, 311)), NvxAboutHotRect(area, QRect(21, 21, 78, 297)));
  EXPECT_EQ(QRect(QPoint(93, 575), QPoint(156, 592)), NvxAboutHotRect(area, QRect(11, 11, 156, 594)));
}

}  // namespace
