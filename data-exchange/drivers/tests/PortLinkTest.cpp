// The link's edge cases as transcripts on the test clock: what the instrument sends, what
// the PC writes, which box it shows and how the call ends.

#include "data-exchange/drivers/PortLink.h"

#include "ScriptedLinkPort.h"
#include "data-exchange/drivers/CommLog.h"
#include "tools/testsupport/TestSupport.h"
#include "platform/process/Clock.h"
#include "platform/prompt/ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace drivers {
namespace {

using testing::ScriptedLinkPort;

// Stands in the expected writes wherever the link breaks off an exchange, once before a retry and
// once more when it gives up with an error box.
const std::string kAbort = "c\r\n";

// One transcript: what goes in, how the call ends and all that is written or shown on the way.
// Replies are used up by commands, not by abort lines: general_error_retried has five writes and
// three replies.
struct QueryCase {
  const char* name;
  std::string endMark;
  std::string command;
  std::uint32_t firstWait;
  bool untimed;
  std::vector<std::string> replies;
  LinkEnd end;
  std::string line;
  std::vector<std::string> written;
  std::vector<unsigned> boxes;  // text ids shown
  std::string errorCode;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class PortQueryTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(PortQueryTest, EndsAsTheTranscriptSays) {
  const QueryCase& c = GetParam();
  platform::process::ManualClock clock;
  // Time-outs run on the manual clock, so the silent cases cost no real waiting.
  platform::process::ScopedClock useClock(clock);
  platform::prompt::ScriptedPrompt prompt;
  platform::prompt::setPort(&prompt);
  ScriptedLinkPort port(c.replies);
  LinkContext link;
  link.port = &port;
  link.endMark = c.endMark;

  const LinkResult r = PortQuery(link, c.command, c.firstWait, c.untimed);
  // The prompt lives in this function, so it is unregistered before the checks, where a failure
  // could not leave a dangling pointer behind.
  platform::prompt::setPort(nullptr);

  EXPECT_EQ(r.end, c.end);
  EXPECT_EQ(r.line, c.line);
  EXPECT_EQ(r.errorCode, c.errorCode);
  EXPECT_EQ(port.written, c.written);
  // Comparing the whole lists also catches an extra box or write, not just a missing one.
  EXPECT_EQ(prompt.shownIds(), c.boxes);
  for (const auto& m : prompt.shown()) EXPECT_NE(m.text.find("COM3"), std::string::npos) << m.text;
}

// The command as it reaches the wire with the usual end mark; the case with a lone CR as its mark
// spells out its own form.
const std::string kCmd = "CONF/182\r\n";

// The cases pin the retry rules. @E100, @E127 and @E112 are answered with an abort and a new send,
// three sends in all; warnings are resent without an abort. @E174 ends at the first reply with a
// box, even untimed, and @E155 ends at once without one. An echo shows its box in timed calls
// alone. After a hang-up nothing more is written. A CR without its LF is data when the mark is
// CRLF.
INSTANTIATE_TEST_SUITE_P(
    Transcripts, PortQueryTest,
    ::testing::Values(
        QueryCase{"crlf", "\r\n", "CONF/182", 0, false, {"abc\r\n"}, LinkEnd::Ok, "abc", {kCmd}, {}, ""},
        QueryCase{"lone_cr_is_data", "\r\n", "CONF/182", 0, false, {"a\rb\r\n"}, LinkEnd::Ok, "a\rb", {kCmd}, {}, ""},
        QueryCase{"cr_end_mark", "\r", "CONF/182", 0, false, {"abc\r\n"}, LinkEnd::Ok, "abc", {"CONF/182\r"}, {}, ""},
        QueryCase{"echo", "\r\n", "CONF/182", 0, false, {"CONF/182\r\n"}, LinkEnd::Echo, "CONF/182\r\n",
                  {kCmd, kAbort, kAbort}, {236}, ""},
        QueryCase{"echo_untimed_is_silent", "\r\n", "CONF/182", 0, true, {"CONF/182\r\n"}, LinkEnd::Echo,
                  "CONF/182\r\n", {kCmd}, {}, ""},
        QueryCase{"memory_full_even_untimed", "\r\n", "CONF/182", 0, true, {"@E174\r\n"}, LinkEnd::ErrorReply,
                  "@E174", {kCmd, kAbort, kAbort}, {230}, "@E174"},
        QueryCase{"general_error_retried", "\r\n", "CONF/182", 0, false, {"@E100\r\n", "@E100\r\n", "OK\r\n"},
                  LinkEnd::Ok, "OK", {kCmd, kAbort, kCmd, kAbort, kCmd}, {}, ""},
        QueryCase{"general_error_three_times", "\r\n", "CONF/182", 0, false,
                  {"@E127\r\n", "@E100\r\n", "@E100\r\n"}, LinkEnd::ErrorReply, "@E100",
                  {kCmd, kAbort, kCmd, kAbort, kCmd, kAbort, kAbort}, {234}, "@E100"},
        QueryCase{"battery_low_three_times", "\r\n", "CONF/182", 0, false,
                  {"@E112\r\n", "@E112\r\n", "@E112\r\n"}, LinkEnd::ErrorReply, "@E112",
                  {kCmd, kAbort, kCmd, kAbort, kCmd, kAbort, kAbort}, {232}, "@E112"},
        QueryCase{"unknown_error_is_no_success", "\r\n", "CONF/182", 0, false, {"@E155 bad slot\r\n"},
                  LinkEnd::ErrorReply, "@E155 bad slot", {kCmd, kAbort}, {}, "@E155"},
        QueryCase{"three_warnings", "\r\n", "CONF/182", 0, false, {"@W100\r\n", "@W100\r\n", "@W100\r\n"},
                  LinkEnd::Warnings, "@W100", {kCmd, kCmd, kCmd}, {}, "@W100"},
        QueryCase{"silence", "\r\n", "CONF/182", 100, false, {"<silence><silence>"}, LinkEnd::Silence, "", {kCmd},
                  {}, ""},
        QueryCase{"silence_then_reply_after_first_wait", "\r\n", "CONF/182", 100, false, {"<silence>OK\r\n"},
                  LinkEnd::Ok, "OK", {kCmd}, {}, ""},
        QueryCase{"untimed_waits_through_silence", "\r\n", "CONF/136", 0, true,
                  {"<silence><silence><silence>136/4\r\n"}, LinkEnd::Ok, "136/4", {"CONF/136\r\n"}, {}, ""},
        QueryCase{"hang_up", "\r\n", "CONF/182", 0, false, {"ab<hangup>"}, LinkEnd::ReadFailed, "ab", {kCmd},
                  {236}, ""},
        QueryCase{"empty_command_sends_nothing", "\r\n", "", 0, false, {}, LinkEnd::Ok, "", {}, {}, ""}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

TEST(PortQuery, CrEndMarkLeavesTheLineFeedForTheNextRead) {
  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock(clock);
  ScriptedLinkPort port({"abc\r\n", "def\r"});
  LinkContext link{&port, "\r", nullptr, true};
  EXPECT_EQ(PortQuery(link, "A", 0, false).line, "abc");
  // The first read stops at the CR, and the LF behind it stays in the input because the next query
  // does not discard it. It then leads the second line: \n followed by def.
  EXPECT_EQ(PortQuery(link, "B", 0, false).line, "\ndef");
}

TEST(PortQuery, ReplyFillingTheBufferWithoutEndMarkIsAnErrorNamingPortAndCommand) {
  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock(clock);
  platform::prompt::ScriptedPrompt prompt;
  platform::prompt::setPort(&prompt);
  // The line buffer takes 8191 characters, so the end mark comes just too late. Its two bytes are
  // still unread at the end.
  ScriptedLinkPort port({std::string(8191, 'x') + "\r\n"});
  LinkContext link{&port, "\r\n", nullptr, true};
  const LinkResult r = PortQuery(link, "JOB/RCV/1", 0, false);
  platform::prompt::setPort(nullptr);
  EXPECT_EQ(r.end, LinkEnd::Overflow);
  EXPECT_EQ(r.line.size(), 8191u);
  ASSERT_EQ(prompt.shown().size(), 1u);
  // The box has to name the port and the command, since one PC may have several links and the line
  // itself tells nothing.
  EXPECT_NE(prompt.shown()[0].text.find("COM3, command \"JOB/RCV/1\""), std::string::npos);
  EXPECT_EQ(port.unread(), 2u);
}

TEST(PortQuery, SilenceSpendsTwoReadTimeOutsAndTheFirstWait) {
  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock(clock);
  ScriptedLinkPort port({""});
  LinkContext link{&port, "\r\n", nullptr, true};
  const std::uint64_t before = clock.tickMs();
  EXPECT_EQ(PortQuery(link, "CONF/182", 10000, false).end, LinkEnd::Silence);
  // Silence is declared after a read time-out of 4000 ms, the caller's first wait of 10000 ms and
  // another 4000 ms, 18000 ms in all. The first wait is extra time between two reads, not a
  // replacement for one.
  EXPECT_EQ(clock.tickMs() - before, 4000u + 10000u + 4000u);
}

TEST(PortQuery, UntimedWithoutCancelEventGivesUpInsteadOfWaitingForEver) {
  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock(clock);
  ScriptedLinkPort port({""});
  // The third field, the cancel event, is null. An untimed wait could then not be ended from
  // outside, so it gives up as silence.
  LinkContext link{&port, "\r\n", nullptr, true};
  EXPECT_EQ(PortQuery(link, "CONF/136", 100, true).end, LinkEnd::Silence);
}

TEST(PortQuery, CancelEventEndsAnUntimedWait) {
  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock(clock);
  ScriptedLinkPort port({"<silence><silence>"});
  platform::process::Event cancel(true);
  // The event is set beforehand, so the silent stretches alone must not end the call: it has to
  // report the cancel, not Silence.
  cancel.set();
  LinkContext link{&port, "\r\n", &cancel, true};
  EXPECT_EQ(PortQuery(link, "CONF/136", 0, true).end, LinkEnd::Cancelled);
}

// One transcript for receiving a line: the bytes waiting in the port, the ending and what the PC
// writes in return.
struct LineCase {
  const char* name;
  std::string incoming;
  LinkEnd end;
  std::string line;
  std::vector<std::string> written;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class PortReceiveLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(PortReceiveLineTest, EndsAsTheTranscriptSays) {
  const LineCase& c = GetParam();
  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock(clock);
  ScriptedLinkPort port({});
  // The bytes are queued directly, because the instrument sends here without a command that would
  // release a scripted reply.
  port.queue(c.incoming);
  platform::process::Event cancel(true);
  LinkContext link{&port, "\r\n", &cancel, true};
  // The request text is written after a line has come in well, to answer it. On silence and
  // overflow two abort lines go out in its place, and after a hang-up nothing does.
  const LinkResult r = PortReceiveLine(link, "?", false);
  EXPECT_EQ(r.end, c.end);
  EXPECT_EQ(r.line, c.line);
  EXPECT_EQ(port.written, c.written);
}

// Ctrl-Z is accepted without an end mark when it is the whole line. Behind other text, as in abc
// followed by Ctrl-Z, the missing mark still counts as silence. Overflow sets in at 8191
// characters even though nothing follows them.
INSTANTIATE_TEST_SUITE_P(
    Transcripts, PortReceiveLineTest,
    ::testing::Values(LineCase{"data_line", "11+0001 81..00+1234\r\n", LinkEnd::Ok, "11+0001 81..00+1234", {"?\r\n"}},
                      LineCase{"end_of_data", "\x1A\r\n", LinkEnd::Ok, "\x1A", {"?\r\n"}},
                      LineCase{"end_of_data_without_end_mark", "\x1A<silence><silence>", LinkEnd::Ok, "\x1A",
                               {"?\r\n"}},
                      LineCase{"last_line_carries_ctrl_z", "abc\x1A<silence><silence>", LinkEnd::Silence, "abc\x1A",
                               {kAbort, kAbort}},
                      LineCase{"silence", "", LinkEnd::Silence, "", {kAbort, kAbort}},
                      LineCase{"hang_up", "ab<hangup>", LinkEnd::ReadFailed, "ab", {}},
                      LineCase{"overflow", std::string(8191, 'y'), LinkEnd::Overflow, std::string(8191, 'y'),
                               {kAbort, kAbort}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(PortLink, TheLevelTwinKeepsDataLinesOutOfTheLog) {
  testsupport::TempDir dir;
  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock(clock);
  commLog().start(true, dir.path());
  // Both passes run the same exchange with different numbers, so the log shows which pass a line
  // came from.
  for (bool logDataLines : {true, false}) {
    ScriptedLinkPort port({"?\r\n"});
    port.queue("");
    LinkContext link{&port, "\r\n", nullptr, logDataLines};
    PortQuery(link, logDataLines ? "CONF/182" : "CONF/136", 0, false);
    // The data line is queued after the query has ended, or the query could take it for its own
    // reply.
    port.queue("21+0001\r\n");
    PortReceiveLine(link, "?", false);
    PortSendLine(link, logDataLines ? "11+0001" : "11+0002", 0);
  }
  commLog().stop();
  // The first pass leaves five entries: command, reply, received line, its answer and the sent
  // line. With the flag off the query's two remain, and neither 21+0001 nor 11+0002 appears again.
  EXPECT_EQ(dir.read("VexaLogFile.txt"),
            "TS: [CONF/182] T: 0\r\nTR: [?] T: 0\r\nRR: [21+0001] T: 0\r\nTS: [?] T: 0\r\nTS: [11+0001] T: 0\r\n"
            "TS: [CONF/136] T: 0\r\nTR: [?] T: 0\r\n");
}

}  // namespace
}  // namespace drivers
