/*
 * Covers the event log's message and source rules, and the Qmt helpers for formatting, log files
 * and error texts. Reports travel from CEventLog to the installed sink, where CollectingSink keeps
 * them for comparison. The application name is shared by all logs, so a test that changes it must
 * put it back. Log lines are checked byte for byte, which needs a fixed clock and time zone.
 */
#include "Components/Basics/EventLog.h"
#include "Components/Basics/Qmt.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/process/Clock.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Report {
  std::string source;
  std::uint16_t type;
  std::uint32_t id;
  std::string message;
};

// Installs itself for its own lifetime and resets the sink to null afterwards, so only one should
// exist at a time.
class CollectingSink : public IEventLogSink {
 public:
  CollectingSink() { SetEventLogSink(this); }
  ~CollectingSink() override { SetEventLogSink(nullptr); }
  int Report(const std::string& source, std::uint16_t type, std::uint32_t id, const std::string& message) override {
    reports.push_back({source, type, id, message});
    return 1;
  }
  // The leading colons are needed because inside this class the plain name means the method, not
  // the struct.
  std::vector<::Report> reports;
};

TEST(EventLog, ReportsJoinComponentAndTextUpTo500Characters) {
  CollectingSink sink;
  struct Case {
    std::size_t textLength;
    int result;
  };
  // The limit of 500 counts component and text but not the arrow between them: 10 + 490 is
  // accepted, and 10 + 491 is refused and never reaches the sink.
  const Case cases[] = {{490, 1}, {491, 0}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.textLength);
    sink.reports.clear();
    CEventLog log("Component!");  // 10 characters
    EXPECT_EQ(log.ReportEventA(1, 1, std::string(c.textLength, 't').c_str()), c.result);
    ASSERT_EQ(sink.reports.size(), static_cast<std::size_t>(c.result));
    if (c.result) {
      EXPECT_EQ(sink.reports[0].message, "Component! -> " + std::string(c.textLength, 't'));
    }
  }
}

TEST(EventLog, SourceIsTakenAtTheFirstReport) {
  CollectingSink sink;
  CEventLog early("Early");
  early.ReportEventA(2, 7, "warned");
  CEventLog dropped("Dropped");
  // This report is refused for its length, yet it fixes the source. The later short report of the
  // same log therefore still carries the name from before the change.
  EXPECT_EQ(dropped.ReportEventA(1, 1, std::string(600, 'd').c_str()), 0);
  CEventLog::SetApplicationName("Other Source");
  early.ReportEventA(1, 1, "again");
  // This constructor reports at once, without a further call, and as its first report comes after
  // the change it carries the new name.
  CEventLog("Late", "text", 1, 1);
  dropped.ReportEventA(1, 1, "short");
  CEventLog::SetApplicationName("Corvex GPS Strivo");
  ASSERT_EQ(sink.reports.size(), 4u);
  EXPECT_EQ(sink.reports[3].source, "Corvex GPS Strivo");
  EXPECT_EQ(sink.reports[0].source, "Corvex GPS Strivo");
  EXPECT_EQ(sink.reports[0].type, 2);
  EXPECT_EQ(sink.reports[0].id, 7u);
  EXPECT_EQ(sink.reports[1].source, "Corvex GPS Strivo");
  EXPECT_EQ(sink.reports[2].source, "Other Source");
  EXPECT_EQ(sink.reports[2].message, "Late -> text");
}

TEST(Qmt, FormatGivesTheWholeTextHoweverLong) {
  std::string text = "old";
  const std::string longArgument(5000, 'z');
  // 0.125 is exact in binary and so a true tie. Rounding halves to even would print 0.12; the
  // expected 0.13 is padded to width 5 with a leading space.
  EXPECT_EQ(Qmt::Format(text, "<%s|%5.2f>", longArgument.c_str(), 0.125), 0);
  EXPECT_EQ(text, "<" + longArgument + "| 0.13>");  // halves away from zero
}

TEST(Qmt, LogLinesAreTimeStampedAndAppended) {
  using namespace std::chrono;
  platform::process::ManualClock clock(sys_days{year{2007} / March / 5} + hours{14} + minutes{2} + seconds{9} +
                                       milliseconds{123});
  platform::process::ScopedClock scoped(clock);
  // The stamp is local time, so the zone is fixed to keep the expected 14:02:09 the same on each
  // machine.
  testsupport::ScopedEnv zone("TZ", "UTC0");
  testsupport::TempDir dir;
  const std::string log = dir.file("basics.log");
  EXPECT_TRUE(Qmt::WriteToLog(log.c_str(), "step %d", 1));
  EXPECT_TRUE(Qmt::WriteToLog(log.c_str(), "step %d", 2));
  EXPECT_EQ(dir.read("basics.log"), "05.03.2007 14:02:09.123 step 1\r\n05.03.2007 14:02:09.123 step 2\r\n");

  const std::string longText(2000, 'L');
  EXPECT_TRUE(Qmt::WriteToLog(dir.file("long.log").c_str(), "%s", longText.c_str()));
  // The time stamp with its trailing space takes 24 characters, the text is cut to 1023, and the
  // line end adds 2. Qmt::Format has no such cut.
  EXPECT_EQ(dir.read("long.log").size(), 24u + 1023u + 2u);
  EXPECT_FALSE(Qmt::WriteToLog(dir.file("no/such/folder.log").c_str(), "x"));
}

// A log line goes through platform/fs's append: never through a link, never into a file
// another program holds or onto a FIFO, and a line the disk cannot take is taken back whole.
TEST(Qmt, ALogLineIsRefusedWhereItMustNotGoAndTakenBackWhenItDoesNotFit) {
  testsupport::TempDir dir;
  const std::string outside = dir.write("outside.txt", "keep");
  ASSERT_EQ(::symlink(outside.c_str(), dir.file("link.log").c_str()), 0);
  ASSERT_EQ(::mkfifo(dir.file("pipe.log").c_str(), 0600), 0);
  const std::string held = dir.write("held.log", "held");
  {
    // The file counts as held only while this object lives, so all three refusals are checked
    // within its scope.
    const platform::fs::testing::HeldByAnotherProgram there(held);
    ASSERT_TRUE(there.holds());
    for (const char* name : {"link.log", "pipe.log", "held.log"}) {
      SCOPED_TRACE(name);
      EXPECT_FALSE(Qmt::WriteToLog(dir.file(name).c_str(), "step %d", 1));
    }
  }
  EXPECT_EQ(dir.read("outside.txt"), "keep");
  EXPECT_EQ(dir.read("held.log"), "held");

  const std::string log = dir.write("full.log", std::string(4000, 'o'));
  {
    // The new line needs 24 + 1000 + 2 = 1026 bytes, but only 96 fit between 4000 and 4096. Any
    // part already written must be removed again, leaving the old 4000 bytes.
    testsupport::FileSizeLimit full(4096);
    ASSERT_TRUE(full.ok());
    EXPECT_FALSE(Qmt::WriteToLog(log.c_str(), "%s", std::string(1000, 'n').c_str()));
  }
  EXPECT_EQ(dir.read("full.log"), std::string(4000, 'o'));
}

TEST(Qmt, OpeningWithoutFlagsNeedsAnExistingFile) {
  testsupport::TempDir dir;
  const std::string missing = dir.file("missing.txt");
  EXPECT_EQ(Qmt::OpenTextFile(missing.c_str(), false, false), Qmt::kInvalidTextFile);
  EXPECT_FALSE(std::filesystem::exists(missing));
  // Closing the invalid handle has to be harmless, so callers may close without checking whether
  // the opening succeeded.
  Qmt::CloseTextFile(Qmt::kInvalidTextFile, true);
}

TEST(Qmt, ErrorMessagesNameTheCodeAndItsDescription) {
  // The code is printed in hexadecimal without a prefix. A code without a known description still
  // gives the full pattern, with empty quotes.
  EXPECT_EQ(Qmt::GetErrorMessage(static_cast<long>(0x80004005u)), "(hr = 80004005 : 'Unspecified error')");
  EXPECT_EQ(Qmt::GetErrorMessage(0x12345), "(hr = 12345 : '')");
}

}  // namespace
