/*
 * Runs a RecordLink against a simulated instrument on COM1 and checks what reaches the link's
 * listener and what the simulator logs as sent by the PC. The fixture opens the port; a test then
 * sets the mark and direction, and only after that lets the simulator begin its session, so that
 * the link is ready for the first byte. Results arrive while the test runs on, so Events and
 * transcriptWith wait up to ten seconds for them. Two last tests need no simulator: one maps
 * settings to line settings, the other opens a port that does not exist.
 */
#include "road-alignment/engine/RecordLink.h"

#include "tools/instrument-simulator/testing/SimulatedInstrument.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <thread>

namespace halvo {
namespace {

using simulator::testing::SimulatedInstrument;
using nlohmann::json;

// Collects the link's callbacks under one mutex, so that a test can wait for them from its own
// thread. A wait that times out still returns normally, so the caller has to check what it got.
class Events : public RecordLinkEvents {
 public:
  void recordReceived(const std::string& record) override {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.push_back(record);
    changed_.notify_all();
  }
  void linkLost(const std::string& error) override {
    std::lock_guard<std::mutex> lock(mutex_);
    lost_ = error;
    changed_.notify_all();
  }
  // Waits (at most 10 s) until count records arrived; returns what arrived.
  std::vector<std::string> records(std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is tested before the first wait, so records that came in earlier are not
    // missed.
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return records_.size() >= count; });
    return records_;
  }
  std::vector<std::string> recordsNow() {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
  }
  // An empty lost_ stands for a link that still runs; after ten seconds without an error the
  // answer is the empty string.
  std::string lost() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return !lost_.empty(); });
    return lost_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> records_;
  std::string lost_;
};

json download(const char* mark, json records, bool finishMark = false) {
  return {{"download", {{"mark", mark}, {"records", std::move(records)}, {"finish", true}, {"finishMark", finishMark}}}};
}

// Counts occurrences that do not overlap, as each search goes on behind the last hit: "aa" is
// found twice in "aaaa". The text searched for must not be empty, or the position would never move
// on.
std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

class RecordLinkTest : public ::testing::Test {
 protected:
  // Returns void because the ASSERT macros can only leave a function without a result.
  void start(json sessions) {
    const json scenario = {{"personality", "road-alignment"}, {"replyWaitMs", 300}, {"sessions", std::move(sessions)}};
    instrument_ = std::make_unique<SimulatedInstrument>(scenario, "COM1");
    ASSERT_TRUE(instrument_->started());
    ASSERT_EQ(link_.OpenPort(LinkSettings{"COM1", 19200, 8, 0, 0}), 1) << link_.lastError();
  }
  // The mark is set before receiving begins, so that the first bytes are already split at the
  // right character.
  void receive(const char* mark) {
    link_.setRecordMark(mark);
    link_.setReceiving(true);
  }
  // The simulator's transcript once it holds `expected` times `what` (it is rewritten as
  // the simulator goes), at most 10 s.
  std::string transcriptWith(const std::string& what, std::size_t expected = 1) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string transcript;
    while (std::chrono::steady_clock::now() < deadline) {
      transcript = instrument_->transcript();
      // At the deadline the last transcript read is returned as it stands, and the caller's own
      // check then fails on it.
      if (count(transcript, what) >= expected) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return transcript;
  }

  // The order of these members matters: link_ is built with a reference to events_, so events_ has
  // to come first and outlive it. Destruction runs backwards, with the simulator going first and
  // the registry last.
  testsupport::ScopedRegistry registry_;
  Events events_;
  RecordLink link_{events_};
  std::unique_ptr<SimulatedInstrument> instrument_;
};

// The numbers are base 62 in thousandths: "Az" is 10*62+61 = 681, hence 0.681, and "-1" gives
// -0.001.
TEST_F(RecordLinkTest, StakeOutRecordsAreDecodedAndTheFinishIsAnswered) {
  start(json::array({download("!", {"1+0,2,3", "Az-1,4"})}));
  receive("!");
  instrument_->nextSession();
  const auto records = events_.records(2);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], "0.001,0.000,2,3\r\n");
  EXPECT_EQ(records[1], "0.681,-0.001,4\r\n");
  EXPECT_NE(transcriptWith("PC: ?\\r\\n\\x00").find("PC: ?\\r\\n\\x00"), std::string::npos);
  // Counted only after the answer to the finish was seen, so the finish has been taken in by then.
  EXPECT_EQ(events_.recordsNow().size(), 2u) << "a finish without a mark is not listed";
}

// Records under "$" are passed on undecoded, so the line break between the two stays at the head
// of the second.
TEST_F(RecordLinkTest, TwoAlignmentRecordsInOneBurstThenAMarkedFinish) {
  start(json::array({download("$", {"1000,0,99999999.999,3000,5000", "1100,1,500,3050,5080"}, true)}));
  receive("$");
  instrument_->nextSession();
  const auto records = events_.records(2);
  // At least two, not exactly two: a finish that carries the mark is listed as a record as well
  // and may have arrived by now.
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records[0], "1000,0,99999999.999,3000,5000");
  EXPECT_EQ(records[1], "\r\n1100,1,500,3050,5080");
  EXPECT_NE(transcriptWith("PC: ?\\r\\n\\x00").find("PC: ?\\r\\n\\x00"), std::string::npos);
}

// The split record has to come out whole, and the garbled one must not cost the record that
// follows it.
TEST_F(RecordLinkTest, SplitAndGarbledRecords) {
  start(json::array({download("!", {json{{"text", "1+0,2"}, {"fault", "split"}}, json{{"text", "3+0,4"}, {"fault", "garble"}},
                                     "5+0,6"})}));
  receive("!");
  instrument_->nextSession();
  const auto records = events_.records(2);
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records[0], "0.001,0.000,2\r\n");
  // The garbled bytes hold no mark: they end up in front of the next record.
  EXPECT_NE(records[1].find(",6\r\n"), std::string::npos) << records[1];
}

// Four requests meet three lines. The third answer carries the last line and the finish together,
// so the fourth request gets nothing.
TEST_F(RecordLinkTest, UploadSendsOneLinePerRequestThenFinishOnce) {
  start(json::array({json{{"upload", {{"requests", 4}}}}}));
  link_.setRecordMark("$");
  link_.setSending();
  link_.startUpload({"1000,0,99999999.999,3000,5000\r\n", "1100,1,500,3050,5080", "1200,3,99999999.999,3100,5150"});
  instrument_->nextSession();
  // The note about a missing reply belongs to the fourth request, so waiting for it makes sure
  // that the whole exchange is in the transcript.
  const std::string transcript = transcriptWith("NOTE: no reply");
  EXPECT_EQ(count(transcript, "IN: Upload Start"), 4u) << transcript;
  EXPECT_EQ(count(transcript, "PC: Upload Finish\\r\\n"), 1u) << transcript;
  EXPECT_NE(transcript.find("PC: $1000,0,99999999.999,3000,5000$\\r\\n"), std::string::npos) << transcript;
  instrument_->stop();
  const json received = instrument_->state()["received"];
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[2], "$1200,3,99999999.999,3100,5150$");
}

// With no lines to send, the first request is answered by the finish and nothing goes out before
// it.
TEST_F(RecordLinkTest, AnEmptyUploadAnswersFinishAlone) {
  start(json::array({json{{"upload", {{"requests", 1}}}}}));
  link_.setRecordMark("&");
  link_.setSending();
  link_.startUpload({});
  instrument_->nextSession();
  const std::string transcript = transcriptWith("PC: Upload Finish");
  EXPECT_EQ(count(transcript, "PC: "), 1u) << transcript;
  EXPECT_NE(transcript.find("PC: Upload Finish\\r\\n"), std::string::npos) << transcript;
}

TEST_F(RecordLinkTest, AHangUpEndsTheLinkNamingThePort) {
  // The array is spelled out because a braced list around a single json value can be taken as that
  // value itself instead of a list of one.
  start(json::array({download("!", json::array({json{{"text", "1+0,2"}, {"fault", "hangup"}}}))}));
  receive("!");
  instrument_->nextSession();
  EXPECT_NE(events_.lost().find("COM1"), std::string::npos);
  EXPECT_FALSE(link_.isOpen());
  // Closing a link that has already ended still answers 1.
  EXPECT_EQ(link_.ClosePort(), 1);
}

TEST_F(RecordLinkTest, ClosingWhileReceivingJoinsTheWorker) {
  json records = json::array();
  for (int i = 0; i < 200; ++i) records.push_back(std::to_string(i) + "+0,x");
  start(json::array({download("!", records)}));
  receive("!");
  instrument_->nextSession();
  // Waits for just three of the 200 records, so that the port is closed while the link is busy
  // receiving.
  events_.records(3);
  EXPECT_EQ(link_.ClosePort(), 1);
  EXPECT_FALSE(link_.isOpen());
  EXPECT_EQ(link_.ClosePort(), 1);
}

// Parity code 2 means even and code 0 none; stop bit code 0 means one stop bit.
TEST(RecordLinkSettings, SevenDataBitsWithEvenParity) {
  const platform::serial::LineSettings line = linkLineSettings(LinkSettings{"COM2", 9600, 7, 2, 0});
  EXPECT_EQ(line.baudRate, 9600u);
  EXPECT_EQ(line.dataBits, 7);
  EXPECT_EQ(line.parity, platform::serial::Parity::Even);
  EXPECT_EQ(line.stopBits, platform::serial::StopBits::One);
  EXPECT_TRUE(line.inputXonXoff);
  EXPECT_TRUE(line.checkParity);
  EXPECT_EQ(linkLineSettings(LinkSettings{"COM2", 19200, 8, 0, 0}).parity, platform::serial::Parity::None);
}

TEST(RecordLinkOpen, AMissingPortIsReportedAndLeavesTheLinkClosed) {
  testsupport::ScopedRegistry registry;
  testsupport::PtyPair pty;  // the only registered port: COM9 is no device here
  platform::registry::writeString(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                  pty.slavePath(), "COM1");
  Events events;
  RecordLink link(events);
  EXPECT_EQ(link.OpenPort(LinkSettings{"COM9", 19200, 8, 0, 0}), 0);
  EXPECT_TRUE(link.portOpenFailed());
  EXPECT_NE(link.lastError().find("COM9"), std::string::npos);
  EXPECT_FALSE(link.isOpen());
}

}  // namespace
}  // namespace halvo
