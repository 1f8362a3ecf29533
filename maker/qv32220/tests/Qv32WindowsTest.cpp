/*
 * Checks the search for a free control id and the key query against state the tests set
 * themselves: a replaced window query and the key table of the window layer.
 */
#include "maker/qv32220/Qv32Windows.h"

#include "platform/ui/winapi/InputState.h"
#include "platform/ui/winapi/WindowQuery.h"

#include <gtest/gtest.h>

namespace {

// Answers the same list of ids for whatever window is asked about, so no real window is needed.
class FixedChildren : public platform::ui::WindowQuery {
 public:
  explicit FixedChildren(std::vector<int> ids) : ids_(std::move(ids)) {}
  std::vector<int> childControlIds(HWND) const override { return ids_; }

 private:
  std::vector<int> ids_;
};

TEST(Qv32Windows, NextFreeControlIdSkipsEveryUsedOne) {
  // Numbering starts at 1000 and the first gap wins, whatever the order or repeats: with 1000,
  // 1001, 1002 and 1004 used the answer is 1003.
  const struct {
    std::vector<int> used;
    int expected;
  } cases[] = {
      {{}, 1000}, {{1, 2, 999}, 1000}, {{1000}, 1001}, {{1002, 1000, 1001, 1004}, 1003}, {{1000, 1000, 1001}, 1002},
  };
  for (const auto& c : cases) {
    FixedChildren children(c.used);
    platform::ui::setWindowQuery(&children);
    EXPECT_EQ(c.expected, Qv32GetNextFreeDlgItemID(reinterpret_cast<HWND>(0x10)));
  }
  // The installed query points at a local of the loop, so it is taken out before the next
  // question.
  platform::ui::setWindowQuery(nullptr);
  EXPECT_EQ(1000, Qv32GetNextFreeDlgItemID(nullptr));
}

TEST(Qv32Windows, KeyStateIsTheWindowLayers) {
  platform::ui::releaseAllKeys();
  EXPECT_EQ(0, Qv32IsKeyDown(VK_SHIFT));
  platform::ui::setKeyDown(VK_SHIFT, true);
  EXPECT_NE(0, Qv32IsKeyDown(VK_SHIFT));
  EXPECT_EQ(0, Qv32IsKeyDown(VK_CONTROL));
  // Numbers outside the key range count as not pressed.
  EXPECT_EQ(0, Qv32IsKeyDown(-1));
  EXPECT_EQ(0, Qv32IsKeyDown(4096));
  platform::ui::releaseAllKeys();
  EXPECT_EQ(0, Qv32IsKeyDown(VK_SHIFT));
}

}  // namespace
