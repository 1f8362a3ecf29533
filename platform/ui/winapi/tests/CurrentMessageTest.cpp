/*
 * Checks that a message scope sets the thread's current record, that nested scopes unwind in
 * order, and that a new thread starts with message 0.
 */
#include "platform/ui/winapi/CurrentMessage.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace platform::ui;

TEST(CurrentMessageTest, ADispatchWritesTheRecordAndPutsTheEarlierOneBack) {
  currentMessage() = MSG{};
  // The scope takes no time argument; 77 must survive both entering and leaving it.
  currentMessage().time = 77;
  {
    CurrentMessageScope outer(nullptr, WM_SIZE, 1, 2);
    EXPECT_EQ(WM_SIZE, currentMessage().message);
    EXPECT_EQ(77u, currentMessage().time);
    {
      CurrentMessageScope inner(nullptr, WM_PAINT, 3, 4);
      EXPECT_EQ(WM_PAINT, currentMessage().message);
      EXPECT_EQ(3u, currentMessage().wParam);
    }
    EXPECT_EQ(WM_SIZE, currentMessage().message);
    EXPECT_EQ(2, currentMessage().lParam);
  }
  EXPECT_EQ(0u, currentMessage().message);
  EXPECT_EQ(77u, currentMessage().time);
}

TEST(CurrentMessageTest, EachThreadHasItsOwnRecord) {
  CurrentMessageScope here(nullptr, WM_TIMER, 9, 0);
  // Starts at 1, so the expected 0 can only come from the thread's own read.
  UINT seen = 1;
  std::thread([&] { seen = currentMessage().message; }).join();
  EXPECT_EQ(0u, seen);
}

}  // namespace
