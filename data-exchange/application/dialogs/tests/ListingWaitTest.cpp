// A listing, and the wake and identification when a port opens, run off the window's thread:
// while the instrument answers garbled or not at all, the window's timers keep firing and
// only the initiating-communication box takes input; the wait ends within its bound with a
// box naming port and command, or at once on Cancel.

#include "data-exchange/application/dialogs/DriverWindows.h"

#include "AsciiDriverHarness.h"
#include "data-exchange/drivers/OstraAnew.h"
#include "platform/ui/MessageBoxType.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>

namespace {

using namespace drivers;
using namespace drivers::testing;

// Puts one fault on one command of the simulated instrument. Each test then gives a fresh driver
// the shared DriverWindows and calls Open or InsertTree on its own thread, which does not return
// until the wait is over. Whatever happens meanwhile, from the ticks that prove the window alive
// to the user's clicks, comes from QTimers, so it happens only if the call keeps the event loop
// turning. The instrument must be started and setDriver called before the timed call, since the
// timers reach the box through windows_.
nlohmann::json withFault(const char* kind, const char* command = "JOB/CONF/LIST") {
  nlohmann::json scenario = newerScenario();
  scenario["faults"] = nlohmann::json::array({{{"command", command}, {"kind", kind}, {"times", 1}}});
  return scenario;
}

// The window with its one button plays the rest of the program, and the ticker measures whether
// that window still gets its events. windows_ is declared after window_, so it is destroyed before
// the widget it points to.
class ListingWaitTest : public AsciiDriverTest {
 protected:
  ListingWaitTest() {
    // The button is a child of window_, which deletes it; the raw pointer owns nothing.
    elsewhere_ = new QPushButton(QStringLiteral("Delete"), &window_);
    QObject::connect(elsewhere_, &QPushButton::clicked, [this] { ++clicksElsewhere_; });
    window_.show();
    QObject::connect(&ticker_, &QTimer::timeout, [this] { ++ticks_; });
    ticker_.start(50);
  }
  // Open on a fresh driver of the simulated instrument; its result and the seconds it took.
  std::pair<int, double> opening(COstraAnew& driver) {
    // Cleared right before the clock starts, so that ticks_ and the seconds returned cover the
    // same stretch and can be compared.
    ticks_ = 0;
    const auto start = std::chrono::steady_clock::now();
    const int result = open(driver) ? 1 : 0;
    return {result, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
  }
  // InsertTree on a fresh driver of the simulated instrument; its result and the seconds it took.
  std::pair<int, double> list(COstraAnew& driver) {
    // EXPECT, because gtest's ASSERT macros return without a value and so do not compile in a
    // function that returns one. The opening stays outside the measured time.
    EXPECT_TRUE(open(driver));
    port = tree.insertItem(kNoItem, "COM7", -1);
    ticks_ = 0;
    const auto start = std::chrono::steady_clock::now();
    const int result = driver.InsertTree(&tree, port);
    return {result, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
  }

  QWidget window_;
  QPushButton* elsewhere_ = nullptr;
  int clicksElsewhere_ = 0;
  QTimer ticker_;
  int ticks_ = 0;
  DriverWindows windows_{&window_, false};
};

TEST_F(ListingWaitTest, AGarbledOrSilentReplyEndsWithinTheBoundWhileTheWindowLives) {
  // The bound is kept in milliseconds, while the helpers return seconds.
  const double bound = COstraA::kListingReplyBoundMs / 1000.0;
  for (const char* kind : {"garble", "silence"}) {
    // Instrument and driver are built anew for each kind, because the fault is set for one
    // occurrence only.
    SimulatedInstrument instrument(withFault(kind), "COM7");
    ASSERT_TRUE(instrument.started());
    COstraAnew driver(host, &dialogs, &windows_);
    windows_.setDriver(&driver);
    bool cancelShown = false;
    QTimer user;
    user.setSingleShot(true);
    // Runs inside list(), from the event loop that turns during the wait. It only records what it
    // sees, and the checks follow once the call is back.
    QObject::connect(&user, &QTimer::timeout, [&] {
      CInitComDlg* init = windows_.initDialog();
      cancelShown = init != nullptr && init->isVisible() && init->GetDlgItem(platform::ui::IDCANCEL)->isVisible();
      QTest::mouseClick(elsewhere_, Qt::LeftButton);
    });
    // The two seconds count from here, before list() opens the port, so they have to cover the
    // opening and still end inside the wait.
    user.start(2000);
    // Without this the box of the garble pass could satisfy the check for the silence pass.
    prompt.clear();
    const auto [result, seconds] = list(driver);
    EXPECT_EQ(result, 0) << kind;
    // The lower limit shows that the wait used its time and did not give up at the first bad
    // reply; half a second is allowed for timing.
    EXPECT_GE(seconds, bound - 0.5) << kind;
    EXPECT_LT(seconds, bound + 6) << kind << ": the bound and one read time-out at most";
    // Half of the possible ticks is enough on a busy machine: a wait of 10 s has room for 200
    // ticks of 50 ms and must show more than 100. A blocked thread would give almost none.
    EXPECT_GT(ticks_, static_cast<int>(seconds * 1000 / 50 / 2)) << kind << ": the window's timer kept firing";
    EXPECT_TRUE(cancelShown) << kind << ": the box with its Cancel is up meanwhile";
    EXPECT_EQ(clicksElsewhere_, 0) << kind << ": the panes take no input meanwhile";
    EXPECT_TRUE(boxNames("COM7: JOB/CONF/LIST")) << kind;
    EXPECT_FALSE(driver.listing());
    EXPECT_FALSE(driver.portOpen()) << kind << ": the port is closed again";
  }
}

TEST_F(ListingWaitTest, CancelEndsTheWaitAtOnceWithoutABox) {
  SimulatedInstrument instrument(withFault("silence"), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs, &windows_);
  windows_.setDriver(&driver);
  // Repeats every 500 ms until the listing is seen running, so the Cancel cannot fall into the
  // opening, however long that takes.
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    // Once the port is open and the listing runs.
    if (port == kNoItem || !driver.listing()) return;
    // Stopped before the click, so that a later tick cannot press Cancel a second time.
    user.stop();
    if (CInitComDlg* init = windows_.initDialog())
      qobject_cast<QPushButton*>(init->GetDlgItem(platform::ui::IDCANCEL))->click();
  });
  user.start(500);
  const auto [result, seconds] = list(driver);
  EXPECT_EQ(result, 0);
  EXPECT_LT(seconds, 5.0) << "Cancel, then one read time-out at most";
  EXPECT_FALSE(boxNames("no complete reply"));
  EXPECT_FALSE(driver.portOpen());
}

TEST_F(ListingWaitTest, ASilentInstrumentAtOpeningEndsWithinTheBoundWhileTheWindowLives) {
  const double bound = COstraA::kListingReplyBoundMs / 1000.0;
  // The fault sits on a command of the opening, so Open itself has to wait and no listing is ever
  // reached.
  SimulatedInstrument instrument(withFault("silence", "CONF/182"), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs, &windows_);
  windows_.setDriver(&driver);
  bool cancelShown = false;
  QTimer user;
  user.setSingleShot(true);
  QObject::connect(&user, &QTimer::timeout, [&] {
    CInitComDlg* init = windows_.initDialog();
    cancelShown = init != nullptr && init->isVisible() && init->GetDlgItem(platform::ui::IDCANCEL)->isVisible();
    QTest::mouseClick(elsewhere_, Qt::LeftButton);
  });
  user.start(2500);
  const auto [result, seconds] = opening(driver);
  EXPECT_EQ(result, 0);
  // Only an upper limit, and the wake has to fit into it along with the bound.
  EXPECT_LT(seconds, bound + 6) << "the wake, the bound and one read time-out at most";
  EXPECT_GT(ticks_, static_cast<int>(seconds * 1000 / 50 / 2)) << "the window's timer kept firing";
  EXPECT_TRUE(cancelShown) << "the box with its Cancel is up meanwhile";
  EXPECT_EQ(clicksElsewhere_, 0) << "the panes take no input meanwhile";
  EXPECT_TRUE(boxNames("COM7: CONF/182")) << "port and the unanswered command are named";
  EXPECT_FALSE(driver.listing());
  EXPECT_FALSE(driver.portOpen());
  EXPECT_FALSE(windows_.initVisible());
}

TEST_F(ListingWaitTest, CancelEndsTheOpeningWaitAtOnceWithoutABox) {
  SimulatedInstrument instrument(withFault("silence", "CONF/182"), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs, &windows_);
  windows_.setDriver(&driver);
  QTimer user;
  user.setSingleShot(true);
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (CInitComDlg* init = windows_.initDialog())
      qobject_cast<QPushButton*>(init->GetDlgItem(platform::ui::IDCANCEL))->click();
  });
  // The limit of 6 s below leaves about 3.5 s after this click for the driver to notice the Cancel
  // and return.
  user.start(2500);
  const auto [result, seconds] = opening(driver);
  EXPECT_EQ(result, 0);
  EXPECT_LT(seconds, 6.0) << "the wake, Cancel, then one read time-out at most";
  EXPECT_TRUE(prompt.shown().empty());
  EXPECT_FALSE(driver.portOpen());
}

// A port that gives the command back at the opening, whose wake runs off the window's thread:
// the initiating-communication box is gone before the one box that says so, so the two are
// never up together.
TEST_F(ListingWaitTest, AnEchoAtTheOpeningShowsItsBoxWithoutTheInitiatingBox) {
  // Takes the place of the prompt port and notes, at the moment a box is asked for, whether the
  // initiating box is still up. A check after the call would come too late to see the two
  // together. The default reply comes back at once, so nothing blocks.
  struct BoxWatch : platform::prompt::PromptPort {
    explicit BoxWatch(DriverWindows& windows) : windows(windows) {}
    platform::prompt::Reply ask(const platform::prompt::Message& message) override {
      boxes.push_back(message.text);
      initUnder.push_back(windows.initVisible());
      return {};
    }
    DriverWindows& windows;
    std::vector<std::string> boxes;
    // Runs parallel to boxes: entry i belongs to message i.
    std::vector<bool> initUnder;
  } watch(windows_);
  SimulatedInstrument instrument(withFault("echo", "a"), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs, &windows_);
  windows_.setDriver(&driver);
  // Starts as 1, so the 0 expected below can only come from the opening.
  int result = 1;
  {
    platform::prompt::ScopedPort user(&watch);
    result = opening(driver).first;
  }
  EXPECT_EQ(result, 0);
  // ASSERT, since front() on an empty vector is undefined.
  ASSERT_EQ(watch.boxes.size(), 1u);
  EXPECT_NE(watch.boxes.front().find("echo"), std::string::npos) << watch.boxes.front();
  EXPECT_FALSE(watch.initUnder.front()) << "the initiating-communication box was up under it";
  EXPECT_FALSE(windows_.initVisible());
}

TEST_F(ListingWaitTest, AGoodListingFillsTheTreeAndHidesTheBox) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs, &windows_);
  windows_.setDriver(&driver);
  // The counterpart without a fault: the same path has to return 1 and raise no box at all.
  const auto [result, seconds] = list(driver);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(tree.children(port).size(), 3u) << "code lists, jobs and formats";
  EXPECT_FALSE(windows_.initVisible());
  EXPECT_TRUE(prompt.shown().empty());
}

}  // namespace
