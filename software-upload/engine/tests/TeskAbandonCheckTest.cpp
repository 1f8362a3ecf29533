#include "software-upload/engine/TeskQuery.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace upload {
namespace {

// The operation's thread installs and removes the check while the link's waits on another
// thread ask it: every ask answers, none finds the check gone between seeing and calling it.
TEST(TeskAbandonCheck, IsAskedSafelyWhileAnotherThreadSetsAndClearsIt) {
  std::atomic<bool> done{false};
  std::thread operation([&done] {
    // A check too large to be held inline, as an engine's check with its state is.
    const std::string state(64, 'x');
    for (int round = 0; round < 200000; ++round) {
      setTeskAbandonCheck([state] { return state.empty(); });
      setTeskAbandonCheck({});
    }
    done = true;
  });
  std::size_t failures = 0;
  while (!done) {
    try {
      EXPECT_FALSE(TeskWaitsAbandoned());
    } catch (const std::bad_function_call&) {
      ++failures;
    }
  }
  operation.join();
  EXPECT_EQ(failures, 0u);
}

}  // namespace
}  // namespace upload
