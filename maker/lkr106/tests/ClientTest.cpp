// The Linkor calls against a scripted peer on a pseudo-terminal: every request the client
// sends equals its fixture byte for byte, every fixture reply comes back as the call's
// result; a damaged reply is asked for again, a vanished peer breaks the connection.

#include "maker/lkr106/Lkr106.h"
#include "maker/lkr106/Statuses.h"

#include "Fixtures.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace lkr106 {
namespace {

// Plays the instrument: for each step reads the expected request, then writes the replies.
struct Step {
  // The peer uses just the length of this; comparing the bytes is left to the test.
  std::string request;
  // Written one after another without reading in between; a damaged frame may stand here as well.
  std::vector<std::string> replies;
};

class ScriptedPeer {
 public:
  // The thread starts in the constructor body, when all members it uses exist already. The
  // pseudo-terminal is held by reference and must outlive the peer.
  ScriptedPeer(testsupport::PtyPair& pty, std::vector<Step> steps) : pty_(pty), steps_(std::move(steps)) {
    thread_ = std::thread([this] { run(); });
  }
  // A std::thread destroyed while joinable ends the process, so a test that returns early through
  // an ASSERT still has to join here.
  ~ScriptedPeer() { join(); }
  // Waits until the script has run; what the client sent, one entry per step.
  const std::vector<std::string>& join() {
    // After the first join the thread is no longer joinable, so a second call, such as the
    // destructor's, just passes through.
    if (thread_.joinable()) thread_.join();
    return received_;
  }

 private:
  void run() {
    for (const Step& s : steps_) {
      // What arrives is recorded and answered even if it differs from the script, so a wrong
      // request shows up as a failed comparison in the test.
      received_.push_back(pty_.readMaster(s.request.size(), 5000));
      for (const std::string& r : s.replies) pty_.writeMaster(r);
    }
  }
  testsupport::PtyPair& pty_;
  std::vector<Step> steps_;
  std::vector<std::string> received_;
  std::thread thread_;
};

class LinkorClient : public ::testing::Test {
 protected:
  // Enters the pseudo-terminal's slave path as COM5 in the registry's list of serial ports, which
  // is how the client finds it. The time-out of 1 s replaces the session's 3 s, so a missing reply
  // costs less time.
  void SetUp() override {
    platform::registry::writeString(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                    pty.slavePath(), "COM5");
    ASSERT_EQ(COM_Init(2), 0);
    ASSERT_EQ(COM_SetTimeOut(1), 0);
  }
  void TearDown() override { COM_End(); }
  std::string f(const std::string& name) {
    const std::string bytes = testing::frameNamed(frames, name);
    // EXPECT and not ASSERT, because a gtest ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
  }
  // Needs two fixtures, name.request and name.reply.
  Step step(const std::string& name) { return Step{f(name + ".request"), {f(name + ".reply")}}; }
  short connect() {
    COM_BAUD_RATE baud = COM_BAUD_38400;
    // Port numbers count from zero, so 4 is the COM5 entered in SetUp.
    return COM_OpenConnection(4, baud, 0);
  }

  // Members are destroyed in reverse order, so the registry scope outlasts the pseudo-terminal. A
  // peer local to a test body is gone before either.
  testsupport::ScopedRegistry registry;
  testsupport::PtyPair pty;
  testing::NamedFrames frames = testing::loadFrames();
  platform::prompt::ScriptedPrompt prompt;
};

TEST_F(LinkorClient, EveryCallSendsItsFixtureAndReadsItsReply) {
  // The order must match the calls below: each fixture holds its own SEQ, running from 1 for
  // connect to 20 for disconnect, and the session counts up by one per call.
  std::vector<Step> steps;
  for (const char* name : {"connect", "instrument-name", "medium", "inquire-device", "set-curr-dir", "start-list",
                           "next-list", "end-list", "mkdir", "rmdir", "delete", "rename", "rendir", "open-read",
                           "read-short-last-block", "close-read", "open-write", "write", "close-write", "disconnect"})
    steps.push_back(step(name));
  ScriptedPeer peer(pty, steps);
  {
    ASSERT_EQ(connect(), 0);
    char name[16];
    EXPECT_EQ(CSV_GetInstrumentName(name), 0);
    EXPECT_STREQ(name, "OstraE");
    EXPECT_EQ(FIL_Medium("A:"), 0);
    FIL_DEVINFO info;
    EXPECT_EQ(FIL_InquireDevice("A:", info), 0);
    EXPECT_EQ(info.freeBytes, 0x00100000u);
    EXPECT_EQ(FIL_SetCurrDir("A:\\DATA"), 0);
    FIL_DSTAT entry;
    EXPECT_EQ(FIL_StartList("*.*", entry), 0);
    // The name keeps its blank padding to 8 characters, here four blanks after JOB1.
    EXPECT_STREQ(entry.name, "JOB1    ");
    EXPECT_STREQ(entry.ext, "TESK");
    EXPECT_EQ(entry.size, 9u);
    // The packed value is 24576 + 960 + 5 = 25541.
    EXPECT_EQ(entry.time, (12 << 11) | (30 << 5) | 5);
    EXPECT_EQ(FIL_NextList(entry), kNoEntry);
    EXPECT_EQ(FIL_EndList(), 0);
    EXPECT_EQ(FIL_MkDir("NEW"), 0);
    EXPECT_EQ(FIL_RmDir("NEW"), 0);
    EXPECT_EQ(FIL_Delete("OLD.TXT"), 0);
    // A status set by the instrument, here 3978, comes back as the call's own result.
    EXPECT_EQ(FIL_Rename("A.TXT", "B.TXT"), kNameExists);
    EXPECT_EQ(FIL_RenDir("D1", "D2"), 0);
    FIL_HANDLE h = 0;
    EXPECT_EQ(FIL_Open("JOB1.TESK", FIL_MODE_READ, 0, h), 0);
    EXPECT_EQ(h, 1);
    FIL_BUFFER buffer;
    // The last block brings data together with kEndOfFile: 450 bytes are asked for and 9 arrive,
    // the size given in the directory entry. A caller that drops the buffer on a non-zero status
    // would lose them.
    EXPECT_EQ(FIL_Read(h, 450, buffer, -1), kEndOfFile);
    EXPECT_EQ(std::string(buffer.data, buffer.count), "11+0001\r\n");
    EXPECT_EQ(FIL_Close(h), 0);
    EXPECT_EQ(FIL_Open("UP.TXT", FIL_MODE_WRITE, 0, h), 0);
    FIL_BUFFER out;
    std::memcpy(out.data, "hello", 5);
    out.count = 5;
    EXPECT_EQ(FIL_Write(h, out, -1), 0);
    EXPECT_EQ(FIL_Close(h), 0);
    EXPECT_EQ(COM_CloseConnection(), 0);
  }
  // The peer's thread fills this list, so it may be read only after the join.
  const std::vector<std::string>& sent = peer.join();
  // An ASSERT, since the loop below indexes sent by the number of steps.
  ASSERT_EQ(sent.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(sent[i], steps[i].request) << "request " << i;
}

TEST_F(LinkorClient, ADamagedReplyIsAskedForAgainWithTheSameRequest) {
  const std::string request = f("instrument-name.request");
  // The same request stands twice: the damaged reply makes the session send it again, and the
  // second copy gets the good reply.
  ScriptedPeer peer(pty, {step("connect"), Step{request, {f("instrument-name.reply-bad-checksum")}},
                          Step{request, {f("instrument-name.reply")}}});
  ASSERT_EQ(connect(), 0);
  char name[16];
  EXPECT_EQ(CSV_GetInstrumentName(name), 0);
  EXPECT_STREQ(name, "OstraE");
  const std::vector<std::string>& sent = peer.join();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2], request) << "the retry repeats SEQ and payload";
}

TEST_F(LinkorClient, DamagedRepliesPastTheRetriesEndTheCall) {
  const std::string request = f("instrument-name.request");
  std::string garbled = f("instrument-name.reply");
  // Every byte is changed, so no valid reply is found. The decoder is left holding junk, and the
  // try ends as damaged after the quiet gap instead of running to the time-out.
  for (char& c : garbled) c = static_cast<char>(c ^ 0x55);
  std::vector<Step> steps{step("connect")};
  // Four steps cover the first try and its three repeats.
  for (int i = 0; i < 4; ++i) steps.push_back(Step{request, {garbled}});
  ScriptedPeer peer(pty, steps);
  ASSERT_EQ(connect(), 0);
  char name[16] = "unchanged";
  EXPECT_EQ(CSV_GetInstrumentName(name), kDamaged);
  // A failed call leaves the caller's buffer as it was.
  EXPECT_STREQ(name, "unchanged");
  EXPECT_EQ(peer.join().size(), 5u) << "one request and three retries";
}

TEST_F(LinkorClient, AVanishedPeerBreaksTheConnectionUntilItIsClosed) {
  ScriptedPeer peer(pty, {step("connect")});
  ASSERT_EQ(connect(), 0);
  // The peer must be done with the master side before it is closed.
  peer.join();
  pty.closeMaster();
  // This call meets the dead line and marks the session broken; the next one is refused because of
  // that mark. Closing still succeeds, and from then on the answer is that there is no connection.
  EXPECT_EQ(FIL_Medium("A:"), kLineBroken);
  FIL_DSTAT entry;
  EXPECT_EQ(FIL_StartList("*.*", entry), kLineBroken);
  EXPECT_EQ(COM_CloseConnection(), 0);
  EXPECT_EQ(FIL_Medium("A:"), kNotConnected);
}

TEST_F(LinkorClient, OneConnectionPerProcessAndArgumentsAreChecked) {
  COM_BAUD_RATE baud = COM_BAUD_9600;
  EXPECT_EQ(FIL_Medium("A:"), kNotConnected);
  // The script holds nothing beyond connect, so the refusals below have to come from the client
  // itself; a request sent to the line would get no answer.
  ScriptedPeer peer(pty, {step("connect")});
  ASSERT_EQ(connect(), 0);
  EXPECT_EQ(COM_OpenConnection(4, baud, 0), kAlreadyConnected);
  // One character over the limit of 255; the counts of 451 below are likewise one over 450.
  const std::string longPath(256, 'A');
  EXPECT_EQ(FIL_SetCurrDir(longPath.c_str()), kBadArgument);
  EXPECT_EQ(FIL_SetCurrDir(nullptr), kBadArgument);
  FIL_BUFFER buffer;
  EXPECT_EQ(FIL_Read(1, 451, buffer, -1), kBadArgument);
  buffer.count = 451;
  EXPECT_EQ(FIL_Write(1, buffer, -1), kBadArgument);
  peer.join();
  // TearDown calls COM_End once more after this.
  COM_End();
  EXPECT_EQ(COM_OpenConnection(4, baud, 0), kNotInitialised);
}

// Works without the fixture: showing an error needs neither COM_Init nor a port.
TEST(LinkorErrors, ViewErrorShowsTheLibraryTextUnderTheTitle) {
  platform::prompt::ScriptedPrompt prompt;
  EXPECT_EQ(COM_ViewError(kNoCard, "Communication Error"), 0);
  // 1234 has no sentence of its own and takes the fallback with the number.
  EXPECT_EQ(COM_ViewError(1234, "Error"), 0);
  const auto shown = prompt.shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, "Communication Error");
  EXPECT_EQ(shown[0].text, "No memory card.");
  EXPECT_EQ(shown[1].text, "Linkor error 1234");
}

}  // namespace
}  // namespace lkr106
