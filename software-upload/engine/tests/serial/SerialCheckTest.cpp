// The serial check of the older instruments against the simulator's ASCII command set on a
// pseudo-terminal registered as COM3, with the port settings read from a temporary ulm.ini
// by the settings library itself, on the test clock.

#include "software-upload/engine/SerialInstrumentCheck.h"
#include "software-upload/engine/TeskConnection.h"
#include "software-upload/engine/TeskQuery.h"
#include "software-upload/engine/UploadEngine.h"

#include "platform/process/Clock.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "platform/text/GbkPath.h"
#include "settings/UlmIni.h"
#include "software-upload/engine/tests/serial/SerialTestSupport.h"
#include "tools/instrument-simulator/testing/InstrumentPeer.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <tuple>
#include <vector>

namespace upload {
namespace {

using nlohmann::json;
using platform::registry::Hive;

// The message that tells the user the check has failed; notFoundShown looks for it among all ids
// shown.
constexpr unsigned kNotFound = 61354;

using upload::testing::PatientClock;
using upload::testing::UlmIniReset;

// Records what the connection does with its wait box.
struct WaitBoxLog {
  // The log lives in the fixture rather than in the box, because the connection owns the box and
  // may have destroyed it before the test reads the calls.
  std::vector<std::string> calls;
};

class RecordingWaitBox : public IWaitBox {
 public:
  explicit RecordingWaitBox(WaitBoxLog& log) : log_(log) {}
  bool Create() override {
    log_.calls.push_back("create");
    return true;
  }
  bool Show(unsigned first, unsigned second, bool withCancel) override {
    // Gives texts such as "show 327 329", with " cancel" added when the box offers that button, so
    // a single string comparison covers all three arguments.
    log_.calls.push_back("show " + std::to_string(first) + " " + std::to_string(second) + (withCancel ? " cancel" : ""));
    return true;
  }
  bool Hide() override {
    log_.calls.push_back("hide");
    return true;
  }

 private:
  WaitBoxLog& log_;
};

// The defaults are accepted by the check and match the CRLF instrument that startInstrument
// creates. Most values are strings because they go into the ini file as text, which lets a test
// write values that the lists do not contain.
struct PortSettings {
  std::string baud = "19200";
  int parity = 1;
  std::string dataBits = "8";
  std::string endMark = "CRLF";
  std::string stopBits = "1";
};

// A test first calls writeSettings, then startInstrument, then CheckSerialInstrument; the check
// finds its port and settings through the ini file and the registry. Afterwards the instrument's
// transcript, the prompt and the wait box log tell what happened.
class SerialCheck : public ::testing::Test {
 protected:
  SerialCheck() : useClock_(clock_) {
    UlmIniReset::reset();
    // The check gets its port and settings through these hooks. Here they lead to CUlmIni, so the
    // ini file written by the test really is parsed.
    setSerialCheckReaders({[](unsigned& port, std::string& cls) { CUlmIni::GetSelectedPortInstrument(port, cls); },
                           [](const std::string& cls, SETTINGS& s) { CUlmIni::GetSettings(cls, s); }});
    setWaitBoxMaker([this] { return std::make_unique<RecordingWaitBox>(waitBox_); });
  }
  ~SerialCheck() override {
    // The hooks outlive the fixture, and the wait box maker captures this. They must be emptied
    // before the members go, or a later call would reach a destroyed object.
    setSerialCheckReaders({});
    setWaitBoxMaker({});
    if (peer_) {
      // The entry is named after the pseudo-terminal's path, so it has to be removed while peer_
      // still exists to give that path. This body runs before any member is destroyed.
      platform::registry::deleteValue(Hive::LocalMachine, platform::serial::kSerialCommKey, peer_->slavePath());
    }
    UlmIniReset::reset();
  }

  // ulm.ini: port 3 selected, given the class, with these settings for the class.
  void writeSettings(const std::string& cls, const PortSettings& s = PortSettings()) {
    // The registry values and the path have to be in GBK. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    const auto suite = platform::text::gbkFromPath(suite_.path());
    ASSERT_TRUE(suite);
    ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path", *suite + "/Shared"));
    ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia", "ApplicationPath", *suite));
    // The class name ties the parts together: COM3 names the class, and that name selects the
    // section with its settings. With "Levra" these are COM3=Levra and [CURRENTSETTINGS_Levra].
    // The class is written as given, even when the list lacks it, which the test on letter case
    // needs.
    suite_.write("Global/ulm.ini",
                 "[FileHeader]\r\nType=ULM_INI\r\nVersion=1.00\r\n"
                 "[INSTRUMENT_CLASSES]\r\nList=OstraB/D,Vint600/800,Levra\r\n"
                 "[INSTRUMENTS_OstraB/D]\r\nList=Model 6,Model 8\r\n[INSTRUMENTS_Levra]\r\nList=Levra\r\n"
                 "[COM]\r\nSelected=3\r\nCOM3=" + cls + "\r\n"
                 "[CURRENTSETTINGS_" + cls + "]\r\nBaudrate=" + s.baud + "\r\nParity=" + std::to_string(s.parity) +
                 "\r\nDatabits=" + s.dataBits + "\r\nEndmark=" + s.endMark + "\r\nStopbits=" + s.stopBits + "\r\n");
  }

  // The older instrument on COM3: ASCII scenario merged over an answering default.
  void startInstrument(const json& ascii = json::object()) {
    json scenario = {{"endMark", "CRLF"}, {"abortReply", "?"}, {"conf137", 1}, {"wi13", "WI13+0000Model 6"}};
    // update replaces whole top-level keys: passing only conf137 keeps the end mark and the
    // identification reply, while passing faults adds that key.
    scenario.update(ascii);
    peer_ = std::make_unique<simulator::testing::InstrumentPeer>(json::object(), json::object(), scenario);
    // The device path is the name of the value and "COM3" its data. A second instrument therefore
    // adds a second entry instead of overwriting the first, so loops delete the old one after each
    // pass.
    ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, platform::serial::kSerialCommKey,
                                                peer_->slavePath(), "COM3"));
  }

  // The lines the PC sent, in order ("c", "CONF/137", …), once the instrument has taken
  // all that reached it.
  std::vector<std::string> sent() const {
    settle();
    std::vector<std::string> lines;
    for (const std::string& line : peer_->transcript())
      if (line.rfind("PC: ", 0) == 0) lines.push_back(line.substr(4));
    return lines;
  }
  // Waits until the instrument's transcript stops growing (bounded).
  void settle() const {
    std::size_t seen = peer_->transcript().size();
    // Ten unchanged looks in a row, 5 ms apart, count as quiet, so about 50 ms; any growth starts
    // the count again. After 400 rounds, about 2 s, it gives up without failing. The sleep is real
    // time, because the instrument does not run on the test clock.
    for (int quiet = 0, round = 0; quiet < 10 && round < 400; ++round) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const std::size_t now = peer_->transcript().size();
      quiet = now == seen ? quiet + 1 : 0;
      seen = now;
    }
  }
  static int count(const std::vector<std::string>& lines, const std::string& what) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), what));
  }
  // Gives -1 for a line that was not sent. Since -1 is smaller than any index, a caller that
  // compares positions should first assert that they are at least 0.
  static std::ptrdiff_t indexOf(const std::vector<std::string>& lines, const std::string& what) {
    const auto it = std::find(lines.begin(), lines.end(), what);
    return it == lines.end() ? -1 : it - lines.begin();
  }
  bool notFoundShown() const {
    const auto ids = prompt_.shownIds();
    return std::find(ids.begin(), ids.end(), kNotFound) != ids.end();
  }
  // The check let the port go on every path: the suite can open it again at once.
  void expectPortFree() {
    platform::serial::Port port;
    // A port can be opened by one holder at a time, as the test with a second program relies on,
    // so a successful open proves that the check has closed it.
    EXPECT_TRUE(port.open("COM3", platform::serial::LineSettings{}).ok) << "COM3 is still held";
  }

  PatientClock clock_;
  // Members are built in the order of declaration, and useClock_ takes clock_ in its constructor,
  // so clock_ must stay above it.
  platform::process::ScopedClock useClock_;
  testsupport::ScopedRegistry registry_;
  testsupport::TempDir suite_;
  platform::prompt::ScriptedPrompt prompt_;
  WaitBoxLog waitBox_;
  std::unique_ptr<simulator::testing::InstrumentPeer> peer_;
};

TEST_F(SerialCheck, ConfigurationZeroIsSwitchedOnAroundTheIdentification) {
  writeSettings("OstraB/D");
  // Only an instrument standing at 0 gets the two SET commands. The expected order is CONF/137,
  // SET/137/1, GET//WI13, SET/137/0: ask, switch on, identify, put back.
  startInstrument({{"conf137", 0}});
  EXPECT_EQ(CheckSerialInstrument(), 1);
  const auto lines = sent();
  const auto set1 = indexOf(lines, "SET/137/1"), get = indexOf(lines, "GET//WI13"), set0 = indexOf(lines, "SET/137/0");
  ASSERT_GE(set1, 0);
  ASSERT_GE(get, 0);
  ASSERT_GE(set0, 0);
  EXPECT_LT(set1, get);
  EXPECT_LT(get, set0);
  EXPECT_LT(indexOf(lines, "CONF/137"), set1);
  // The default -1 keeps a missing setting from passing as the restored 0.
  EXPECT_EQ(peer_->asciiState()["settings"].value("137", -1), 0);  // restored
  EXPECT_FALSE(notFoundShown());
  expectPortFree();
}

TEST_F(SerialCheck, ConfigurationOneSendsNoSet) {
  writeSettings("OstraB/D");
  startInstrument({{"conf137", 1}});
  EXPECT_EQ(CheckSerialInstrument(), 1);
  const auto lines = sent();
  EXPECT_EQ(count(lines, "SET/137/1"), 0);
  EXPECT_EQ(count(lines, "SET/137/0"), 0);
  EXPECT_EQ(count(lines, "GET//WI13"), 1);
  // Woken twice with three "c" each, one "c" after the identification.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6), std::vector<std::string>(6, "c"));
  EXPECT_EQ(lines.back(), "c");
  EXPECT_EQ(waitBox_.calls.front(), "create");
  // There is no " cancel" at the end: the check on its own shows the box without that button.
  EXPECT_EQ(waitBox_.calls[1], "show 327 329");
  EXPECT_EQ(waitBox_.calls.back(), "hide");
  expectPortFree();
}

// A second class leads to the same dialogue with the instrument; the configuration query in the
// transcript proves that the result 1 was not given unasked.
TEST_F(SerialCheck, LevraIsCheckedToo) {
  writeSettings("Levra");
  startInstrument();
  EXPECT_EQ(CheckSerialInstrument(), 1);
  EXPECT_EQ(count(sent(), "CONF/137"), 1);
}

// Replies to "CONF/137" that are no configuration: "/" missing or first.
TEST_F(SerialCheck, MalformedConfigurationRepliesFail) {
  // A good reply has the number before the slash and the value after it, as in "137/1". The three
  // here have nothing before the slash, no slash, and no text at all.
  for (const char* reply : {"/0", "1370", ""}) {
    SCOPED_TRACE(reply);
    // Each pass writes the ini file anew, so the settings library is reset first, as at the start
    // of a test.
    UlmIniReset::reset();
    prompt_.clear();
    writeSettings("OstraB/D");
    startInstrument({{"faults", json::array({{{"command", "CONF/137"}, {"kind", "reply"}, {"reply", reply}}})}});
    EXPECT_EQ(CheckSerialInstrument(), 0);
    EXPECT_TRUE(notFoundShown());
    // The check must stop at the bad reply: without a known configuration no identification is
    // asked for.
    EXPECT_EQ(count(sent(), "GET//WI13"), 0);
    expectPortFree();
    // Without this, the next pass would find two pseudo-terminals registered as COM3.
    platform::registry::deleteValue(Hive::LocalMachine, platform::serial::kSerialCommKey, peer_->slavePath());
  }
}

TEST_F(SerialCheck, CarriageReturnAloneEndsEveryLine) {
  PortSettings cr;
  cr.endMark = "CR";
  writeSettings("OstraB/D", cr);
  startInstrument({{"endMark", "CR"}});
  EXPECT_EQ(CheckSerialInstrument(), 1);
  // The search is for a backslash followed by an n, the way a stray line feed would be written in
  // the transcript, not for the control character itself.
  for (const std::string& line : sent()) EXPECT_EQ(line.find("\\n"), std::string::npos) << line;
  EXPECT_EQ(count(sent(), "GET//WI13"), 1);
}

TEST_F(SerialCheck, EndMarksThatDoNotMatchFail) {
  PortSettings cr;
  cr.endMark = "CR";
  writeSettings("OstraB/D", cr);
  startInstrument({{"endMark", "CRLF"}});  // never sees a whole line
  EXPECT_EQ(CheckSerialInstrument(), 0);
  EXPECT_TRUE(notFoundShown());
  expectPortFree();
}

TEST_F(SerialCheck, CrLfAgainstAnInstrumentOfCrFails) {
  writeSettings("OstraB/D");
  startInstrument({{"endMark", "CR"}});  // answers end in CR alone: the PC waits for LF in vain
  EXPECT_EQ(CheckSerialInstrument(), 0);
  EXPECT_TRUE(notFoundShown());
  expectPortFree();
}

TEST_F(SerialCheck, LoopedBackLineFails) {
  writeSettings("OstraB/D");
  startInstrument({{"loopback", true}});
  EXPECT_EQ(CheckSerialInstrument(), 0);
  EXPECT_TRUE(notFoundShown());
  // Comparing the full list adds that the message comes once and with no other.
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{kNotFound});
  expectPortFree();
}

TEST_F(SerialCheck, ThreeBusyRepliesSendOneAbortAndFail) {
  writeSettings("OstraB/D");
  startInstrument(
      {{"faults", json::array({{{"command", "GET//WI13"}, {"kind", "reply"}, {"reply", "@E174"}, {"times", 3}}})}});
  EXPECT_EQ(CheckSerialInstrument(), 0);
  const auto lines = sent();
  const auto first = indexOf(lines, "GET//WI13");
  ASSERT_GE(first, 0);
  const std::vector<std::string> after(lines.begin() + first, lines.end());
  // A busy reply is answered by sending the command again, with nothing in between. After the
  // third one come the two "c" of a single abort, and then the check ends without the SET or the
  // closing "c" of a good run.
  EXPECT_EQ(after, (std::vector<std::string>{"GET//WI13", "GET//WI13", "GET//WI13", "c", "c"}));
  expectPortFree();
}

TEST_F(SerialCheck, WarningIsAbortedAndRetried) {
  writeSettings("OstraB/D");
  // The fault has no times, so only the first GET//WI13 is met with the warning and the second
  // gets the normal reply.
  startInstrument({{"faults", json::array({{{"command", "GET//WI13"}, {"kind", "reply"}, {"reply", "@W100"}}})}});
  EXPECT_EQ(CheckSerialInstrument(), 1);
  const auto lines = sent();
  const auto first = indexOf(lines, "GET//WI13");
  ASSERT_GE(first, 0);
  // Unlike a busy reply, a warning is first cleared with the two "c" of an abort, and only then is
  // the command repeated.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + first, lines.begin() + first + 4),
            (std::vector<std::string>{"GET//WI13", "c", "c", "GET//WI13"}));
}

TEST_F(SerialCheck, QuietTimeOutSendsNoAbort) {
  writeSettings("OstraB/D");
  startInstrument({{"faults", json::array({{{"command", "GET//WI13"}, {"kind", "silence"}}})}});
  EXPECT_EQ(CheckSerialInstrument(), 0);
  const auto lines = sent();
  // Nothing follows the unanswered command, not even an abort. The next test shows the opposite
  // rule for SET/137/0.
  EXPECT_EQ(lines.back(), "GET//WI13");
  EXPECT_TRUE(notFoundShown());
  expectPortFree();
}

// Failing to put the configuration back makes the whole check fail, even though the identification
// before it went well. Here the time-out does send the abort, seen as the two "c" after SET/137/0.
TEST_F(SerialCheck, RestoringTheConfigurationIsNotQuiet) {
  writeSettings("OstraB/D");
  startInstrument({{"conf137", 0}, {"faults", json::array({{{"command", "SET/137/0"}, {"kind", "silence"}}})}});
  EXPECT_EQ(CheckSerialInstrument(), 0);
  const auto lines = sent();
  const auto set0 = indexOf(lines, "SET/137/0");
  ASSERT_GE(set0, 0);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + set0, lines.end()),
            (std::vector<std::string>{"SET/137/0", "c", "c"}));
  expectPortFree();
}

// The user's Cancel while the check waits on an instrument that fell silent at one of its
// commands: the check ends at once (no time-out waited out, no abort sequence sent), says
// nothing and lets the port go.
struct CancelCase {
  const char* silentAt;
  // The configuration the instrument starts with. Cases that fall silent at a SET need 0, since at
  // 1 no SET is ever sent and the awaited line would not appear.
  int conf137;
};

TEST_F(SerialCheck, CancelEndsTheCheckAtOnceWhereverItWaits) {
  // The rows follow the order of the dialogue, from the wake-up to the restoring of the
  // configuration, so each place where the check waits for an answer is cancelled once.
  const CancelCase cases[] = {{"c", 1}, {"CONF/137", 1}, {"SET/137/1", 0}, {"GET//WI13", 1}, {"SET/137/0", 0}};
  writeSettings("OstraB/D");
  // The hand's Cancel must come while the check still waits for the silent command's answer.
  clock_.keepRealPace();
  for (const CancelCase& c : cases) {
    SCOPED_TRACE(c.silentAt);
    prompt_.clear();
    startInstrument({{"conf137", c.conf137}, {"faults", json::array({{{"command", c.silentAt}, {"kind", "silence"}}})}});
    CUploadEngine engine(0, false);
    engine.SetUploadParameters(3, 19200, 0, std::string());
    // Written by the thread and read by the test, hence atomic. 0 stands for no Cancel given.
    std::atomic<std::uint64_t> cancelledAt{0};
    std::atomic<std::size_t> sentAtTheCancel{0};
    std::atomic<bool> checked{false};
    std::thread hand([&] {
      const std::string awaited = std::string("PC: ") + c.silentAt;
      // The flag lets the thread end when the awaited command never comes; without it, join()
      // would wait for ever and the test would hang instead of failing.
      while (!checked) {
        const auto lines = peer_->transcript();
        if (std::find(lines.begin(), lines.end(), awaited) != lines.end()) {
          // Counted before Cancel is called, so that a line sent afterwards, such as an abort,
          // makes the two totals differ.
          sentAtTheCancel = std::count_if(lines.begin(), lines.end(),
                                          [](const std::string& line) { return line.rfind("PC: ", 0) == 0; });
          // The time is taken before Cancel, so the measured span includes the call itself.
          cancelledAt = clock_.tickMs();
          engine.Cancel();
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    // The check runs inside RunCancellable on this engine, the same one on which the thread calls
    // Cancel.
    const int result = engine.RunCancellable([] { return CheckSerialInstrument(); });
    const std::uint64_t endedAt = clock_.tickMs();
    checked = true;
    // The thread reads peer_ and the engine, so it must have ended before the instrument is reset
    // and the engine leaves its scope.
    hand.join();
    ASSERT_NE(cancelledAt.load(), 0u) << "the check never sent the command";
    EXPECT_EQ(result, 0);
    // On the test clock: less than one reply's wait (a second) after the Cancel.
    EXPECT_LT(endedAt - cancelledAt, 300u);
    EXPECT_EQ(sent().size(), sentAtTheCancel.load()) << "the check went on talking after the Cancel";
    EXPECT_FALSE(notFoundShown());
    EXPECT_EQ(waitBox_.calls.back(), "hide");
    expectPortFree();
    platform::registry::deleteValue(Hive::LocalMachine, platform::serial::kSerialCommKey, peer_->slavePath());
    // The path is needed for the line above, so the instrument goes only after its entry. With
    // peer_ empty, the destructor has nothing left to delete.
    peer_.reset();
  }
}

// For a class the check does not cover, the result is 1 as after a good check. That nothing was
// done shows only in the three empty records: no line sent, no wait box, no message.
TEST_F(SerialCheck, AnyOtherClassOpensNothing) {
  writeSettings("Vint600/800");
  startInstrument();
  EXPECT_EQ(CheckSerialInstrument(), 1);
  settle();
  EXPECT_TRUE(peer_->transcript().empty());
  EXPECT_TRUE(waitBox_.calls.empty());
  EXPECT_TRUE(prompt_.shown().empty());
}

// The lower-case name is not matched to "OstraB/D", so it is treated like any other class: 1 is
// returned and the instrument hears nothing.
TEST_F(SerialCheck, ClassNamesAreCaseSensitive) {
  writeSettings("ostrab/d");
  startInstrument();
  EXPECT_EQ(CheckSerialInstrument(), 1);
  settle();
  EXPECT_TRUE(peer_->transcript().empty());
}

// A pseudo-terminal keeps baud rate and stop bits (it always has 8 data bits and no parity:
// those are checked on the settings the link takes below).
TEST_F(SerialCheck, TheInstrumentSeesTheSettingsOfUlmIni) {
  // The third row writes stop bits "3", which no line can have, and the instrument sees one: an
  // unknown value falls back to one stop bit instead of failing the check.
  for (const auto& [baud, stopBits, seenStopBits] : {std::tuple<std::string, std::string, int>{"9600", "2", 2},
                                                     {"38400", "1", 1}, {"4800", "3", 1}}) {
    SCOPED_TRACE(baud);
    UlmIniReset::reset();
    PortSettings s;
    s.baud = baud;
    s.stopBits = stopBits;
    writeSettings("OstraB/D", s);
    startInstrument();
    EXPECT_EQ(CheckSerialInstrument(), 1);
    const simulator::testing::PeerLineSettings line = peer_->lineSettings();
    EXPECT_EQ(std::to_string(line.baud), baud);
    EXPECT_EQ(line.stopBits, seenStopBits);
    platform::registry::deleteValue(Hive::LocalMachine, platform::serial::kSerialCommKey, peer_->slavePath());
  }
}

// When usable is false, the fields after it only fill the row; the loop moves on before it reads
// them.
struct LineCase {
  int parityNumber;
  const char* dataBits;
  const char* stopBits;
  bool usable;
  platform::serial::Parity parity;
  int lineDataBits;
  platform::serial::StopBits lineStopBits;
};

TEST(TeskConnection, TakesTheLineSettingsFromTheRecord) {
  using platform::serial::Parity;
  using platform::serial::StopBits;
  // Parity numbers 1 to 5 become codes 0 to 4, for example 3 - 1 = 2, which is Even. 0 and 6 lie
  // just outside on either side and make the settings unusable as a whole, whereas unknown stop
  // bits are merely taken as one.
  const LineCase cases[] = {
      {1, "8", "1", true, Parity::None, 8, StopBits::One},
      {2, "7", "2", true, Parity::Odd, 7, StopBits::Two},  // the number minus one is the driver's code
      {3, "7", "1.5", true, Parity::Even, 7, StopBits::OnePointFive},
      {4, "8", "3", true, Parity::Mark, 8, StopBits::One},  // unknown stop bits: one
      {5, "8", "x", true, Parity::Space, 8, StopBits::One},
      {0, "8", "1", false, Parity::None, 8, StopBits::One},
      {6, "8", "1", false, Parity::None, 8, StopBits::One},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.parityNumber);
    SETTINGS settings;
    settings.m_byParity = static_cast<std::uint8_t>(c.parityNumber);
    settings.m_csDatabits = c.dataBits;
    settings.m_csStopbits = c.stopBits;
    CTeskConnection link;  // wakes nothing: Open stops after taking the settings
    EXPECT_FALSE(link.Open(2, settings));
    // Open counts ports from zero, so 2 becomes COM3. The name and the end mark are set even
    // though Open returns false.
    EXPECT_EQ(link.portName(), "COM3");
    EXPECT_EQ(link.endMark(), "\r\n");
    platform::serial::LineSettings line;
    ASSERT_EQ(link.GetLineSettings(line), c.usable);
    if (!c.usable) continue;
    // The test never sets a baud rate, so 9600 is the default, just as CR LF is for the end mark
    // above.
    EXPECT_EQ(line.baudRate, 9600u);
    EXPECT_EQ(line.parity, c.parity);
    EXPECT_EQ(line.dataBits, c.lineDataBits);
    EXPECT_EQ(line.stopBits, c.lineStopBits);
  }
}

TEST_F(SerialCheck, SettingsOutsideTheListsFailWithoutOpening) {
  // Each row has one bad value and one good one, so the baud rate and the end mark are each shown
  // to stop the check by themselves.
  for (const auto& [baud, endMark] : {std::pair<std::string, std::string>{"1200", "CRLF"}, {"9600", "LF"}}) {
    UlmIniReset::reset();
    prompt_.clear();
    PortSettings s;
    s.baud = baud;
    s.endMark = endMark;
    writeSettings("OstraB/D", s);
    // The instrument is present and would answer, so the failure can come only from the settings.
    // Its empty transcript shows that nothing was sent.
    startInstrument();
    EXPECT_EQ(CheckSerialInstrument(), 0) << baud << " " << endMark;
    EXPECT_TRUE(notFoundShown());
    settle();
  EXPECT_TRUE(peer_->transcript().empty());
    platform::registry::deleteValue(Hive::LocalMachine, platform::serial::kSerialCommKey, peer_->slavePath());
  }
}

TEST_F(SerialCheck, MissingPortFails) {
  writeSettings("OstraB/D");
  EXPECT_EQ(CheckSerialInstrument(), 0);
  EXPECT_TRUE(notFoundShown());
  // The box has already been put up when opening the port fails, so it has to be taken down on
  // this path too.
  EXPECT_EQ(waitBox_.calls.back(), "hide");
}

TEST_F(SerialCheck, PortHeldByAnotherProgramFails) {
  writeSettings("OstraB/D");
  startInstrument();
  // This port stays open to the end of the test, so the check for a free COM3 has no place here.
  platform::serial::Port other;
  ASSERT_TRUE(other.open("COM3", platform::serial::LineSettings{}).ok);
  EXPECT_EQ(CheckSerialInstrument(), 0);
  EXPECT_TRUE(notFoundShown());
}

TEST_F(SerialCheck, OverlongRepliesFailInsteadOfOverrunning) {
  writeSettings("OstraB/D");
  // 300 characters with CR LF are 302 bytes, more than the 260 that a reply other than the
  // configuration may fill.
  startInstrument({{"wi13", std::string(300, 'W')}});
  EXPECT_EQ(CheckSerialInstrument(), 0);
  EXPECT_TRUE(notFoundShown());
  expectPortFree();
}

TEST_F(SerialCheck, ConfigurationReplyHasTheSmallerBuffer) {
  writeSettings("OstraB/D");
  // 100 bytes with CR LF do not fit 100 with the terminator (they would fit 260).
  startInstrument({{"faults", json::array({{{"command", "CONF/137"}, {"kind", "reply"},
                                            {"reply", "137/1" + std::string(93, ' ')}}})}});
  EXPECT_EQ(CheckSerialInstrument(), 0);
  // The overlong reply ends the check before the identification, although its text begins like a
  // good one, with "137/1".
  EXPECT_EQ(count(sent(), "GET//WI13"), 0);
}

// The longest reply that still passes: 5 characters and 92 spaces with CR LF are 99 bytes, and the
// terminator makes 100. One space more, as in the test above, and it fails.
TEST_F(SerialCheck, ConfigurationReplyThatFitsPasses) {
  writeSettings("OstraB/D");
  startInstrument({{"faults", json::array({{{"command", "CONF/137"}, {"kind", "reply"},
                                            {"reply", "137/1" + std::string(92, ' ')}}})}});
  EXPECT_EQ(CheckSerialInstrument(), 1);
}

TEST_F(SerialCheck, InstrumentGoneMidwayFails) {
  writeSettings("OstraB/D");
  startInstrument({{"faults", json::array({{{"command", "CONF/137"}, {"kind", "silence"}}})}});
  peer_->silent();
  EXPECT_EQ(CheckSerialInstrument(), 0);
  expectPortFree();
}

}  // namespace
}  // namespace upload
