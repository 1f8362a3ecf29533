// An untimed data-line read waits for a line to begin as long as it takes, but a line that
// broke off (garbled or dropped bytes, no end mark) ends the read.

#include "data-exchange/drivers/PortLink.h"

#include "ScriptedLinkPort.h"
#include "platform/process/Clock.h"

#include <gtest/gtest.h>

namespace drivers {
namespace {

TEST(UntimedLine, ALineThatBrokeOffEndsTheWait) {
  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock(clock);
  struct Case {
    const char* incoming;
    LinkEnd end;
    const char* line;
  } cases[] = {
      {"<silence><silence><silence>11+0001\r\n", LinkEnd::Ok, "11+0001"},
      {"11+00<silence>01\r\n", LinkEnd::Silence, "11+00"},
      {"dg~<silence>", LinkEnd::Silence, "dg~"},
  };
  for (const Case& c : cases) {
    testing::ScriptedLinkPort port({});
    port.queue(c.incoming);
    platform::process::Event cancel(true);
    LinkContext link{&port, "\r\n", &cancel, true};
    const LinkResult r = PortReceiveLine(link, "?", true);
    EXPECT_EQ(r.end, c.end) << c.incoming;
    EXPECT_EQ(r.line, c.line) << c.incoming;
  }
}

}  // namespace
}  // namespace drivers
