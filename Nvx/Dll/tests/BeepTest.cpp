/*
 * Checks that beeps go to the current port, that a recorder takes that place while it lives, and
 * that recorders nest like a stack.
 */
#include "Nvx/Dll/NvxBeep.h"

#include <gtest/gtest.h>

namespace {

// A port that counts what reaches it.
class CountingPort : public INvxBeepPort {
 public:
  void Beep(UINT) override { ++beeps; }
  int beeps = 0;
};

TEST(NvxBeepTest, ARecorderTakesEveryBeepWithItsTypeWhileItLives) {
  CNvxBeepRecorder recorder;
  NvxMessageBeep();
  NvxMessageBeep(0x30);
  ASSERT_EQ(2, recorder.Count());
  EXPECT_EQ(kNvxSimpleBeep, recorder.Types()[0]);
  EXPECT_EQ(0x30u, recorder.Types()[1]);
  recorder.Clear();
  EXPECT_EQ(0, recorder.Count());
}

TEST(NvxBeepTest, RecordersNestAndGiveThePreviousPortBack) {
  CountingPort port;
  // The setter returns the port it replaces, null standing for the default one.
  EXPECT_EQ(nullptr, NvxSetBeepPort(&port)) << "the default port is current at start";
  {
    CNvxBeepRecorder outer;
    {
      CNvxBeepRecorder inner;
      NvxMessageBeep();
      EXPECT_EQ(1, inner.Count());
    }
    NvxMessageBeep();
    EXPECT_EQ(1, outer.Count()) << "the inner beep stayed with the inner recorder";
  }
  NvxMessageBeep();
  EXPECT_EQ(1, port.beeps) << "the port before the recorders is back";
  // Takes the local port out before it goes out of scope.
  EXPECT_EQ(&port, NvxSetBeepPort(nullptr));
}

}  // namespace
