// The upload library's own return codes on top of the remote-command connection.

#include "maker/loadix107/Loadix107.h"

#include "platform/process/Clock.h"
#include "platform/registry/Registry.h"
#include "platform/serial/Port.h"
#include "platform/serial/PortMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace loadix107 {
namespace {

// Sets up COM3 on a pseudo-terminal with no simulator behind it, so nothing answers a request. No
// test here ends with an open connection, which is why TearDown only calls COM_End.
class Loadix107Library : public ::testing::Test {
 protected:
  void SetUp() override {
    // The port must be in the registry before a test opens it, as this entry is what ties the name
    // COM3 to the pseudo-terminal.
    platform::registry::writeString(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                    pty.slavePath(), "COM3");
    ASSERT_EQ(COM_Init(), RC_OK);
  }
  void TearDown() override { COM_End(); }

  testsupport::ScopedRegistry registry;
  testsupport::PtyPair pty;
};

// One call about the instrument, one about files and one about the connection itself must all give
// the same code.
TEST_F(Loadix107Library, CallsWithoutAConnectionGiveThePortNotOpen) {
  char name[20] = {};
  EXPECT_EQ(CSV_GetInstrumentName(name), RC_PORT_NOT_OPEN);
  EXPECT_EQ(FIL_Delete("C:\\CONF\\PARAM1.PAR"), RC_PORT_NOT_OPEN);
  EXPECT_EQ(COM_CloseConnection(), RC_PORT_NOT_OPEN);
}

TEST_F(Loadix107Library, APortAnotherOpenerHoldsIsUnavailable) {
  platform::serial::Port holder;
  // The holder keeps COM3 open until the test ends. The library is then asked for port 2, which is
  // COM3 because COM_PORT counts from 0.
  ASSERT_TRUE(holder.open("COM3", platform::serial::LineSettings{}));
  COM_BAUD_RATE baud = COM_BAUD_9600;
  EXPECT_EQ(COM_OpenConnection(2, baud, 1), RC_PORT_UNAVAILABLE);
}

TEST_F(Loadix107Library, AnUnknownPortIsUnavailable) {
  COM_BAUD_RATE baud = COM_BAUD_9600;
  // Port 40 is COM41, which the fixture has not registered.
  EXPECT_EQ(COM_OpenConnection(40, baud, 1), RC_PORT_UNAVAILABLE);
}

TEST_F(Loadix107Library, ASilentInstrumentIsNotFound) {
  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock(clock);
  COM_BAUD_RATE baud = COM_BAUD_9600;
  EXPECT_EQ(COM_OpenConnection(2, baud, 0), RC_NO_INSTRUMENT);
}

TEST_F(Loadix107Library, TheTimeOutCanBeLiftedAndIsReadBack) {
  short seconds = 0;
  EXPECT_EQ(COM_GetTimeOut(seconds), RC_OK);
  EXPECT_EQ(seconds, 3);
  EXPECT_EQ(COM_SetTimeOut(15), RC_OK);
  EXPECT_EQ(COM_GetTimeOut(seconds), RC_OK);
  EXPECT_EQ(seconds, 15);
  EXPECT_EQ(COM_SetTimeOut(NO_TIME_OUT), RC_OK);
  EXPECT_EQ(COM_GetTimeOut(seconds), RC_OK);
  EXPECT_EQ(seconds, NO_TIME_OUT);
  // Zero and other negative values are refused and must leave the stored setting alone, as the
  // last read shows; NO_TIME_OUT is the one special value accepted.
  EXPECT_NE(COM_SetTimeOut(0), RC_OK);
  EXPECT_NE(COM_SetTimeOut(-2), RC_OK);
  EXPECT_EQ(COM_GetTimeOut(seconds), RC_OK);
  EXPECT_EQ(seconds, NO_TIME_OUT);
}

// A silent instrument under a lifted time-out: the abandon check ends the wait at once with
// 3110, without trying the request again; without a check the wait is the time-out's.
TEST_F(Loadix107Library, TheAbandonCheckEndsAWaitForASilentInstrument) {
  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock(clock);
  int asked = 0;
  // The check answers true on its fourth call, so asked must stop at 4. A repeated request would
  // ask again and push the count higher, although the open below is given 5 as its last argument.
  ASSERT_EQ(COM_SetAbandonCheck([&asked] { return ++asked > 3; }), RC_OK);
  ASSERT_EQ(COM_SetTimeOut(NO_TIME_OUT), RC_OK);
  const std::uint64_t begin = clock.tickMs();
  COM_BAUD_RATE baud = COM_BAUD_9600;
  EXPECT_EQ(COM_OpenConnection(2, baud, 5), RC_WAIT_ABANDONED);
  EXPECT_EQ(asked, 4);
  EXPECT_LT(clock.tickMs() - begin, 1000u);
  // An empty function removes the check, which holds a reference to the local variable asked. The
  // finite time-out is needed before the next open, because without it and without a check nothing
  // would end the wait.
  COM_SetAbandonCheck({});
  ASSERT_EQ(COM_SetTimeOut(1), RC_OK);
  EXPECT_EQ(COM_OpenConnection(2, baud, 0), RC_NO_INSTRUMENT);
  EXPECT_EQ(asked, 4);
}

}  // namespace
}  // namespace loadix107
