// Fenlo's rows of the HandTable: the main frame under openbox, closed and started again.

#include "software-upload/application/program/tests/FenloFixture.h"

#include "platform/profile/PrivateProfile.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/HandTable.h"
#include "tools/testsupport/WindowManager.h"

#include <QTest>

namespace {

// The program on a temporary suite, as its start-up leaves it.
class FenloDesk : public FenloTest {
 public:
  void TestBody() override {}
  CMainFrame& start() {
    startApp();
    EXPECT_TRUE(started_);
    EXPECT_TRUE(hand::activate(&frame()));
    // The outer rectangle is known once the window manager has framed the window.
    QTest::qWaitFor([&] { return frame().frameGeometry().size() != frame().size(); }, 5000);
    QTest::qWait(300);
    return frame();
  }
  void stop() {
    frame().close();
    app_.reset();
  }
  QSize savedSize() const {
    const std::string profile = windowsFile("Fenlo");
    auto value = [&](const char* key) { return platform::profile::getInt(profile, "Settings", key, 0); };
    return {value("Right") - value("Left"), value("Bottom") - value("Top")};
  }
  void ready() { assign(""); }
};

std::vector<hand::Row> fenloRows() {
  return {
      {"FrameClosedAndStartedAgainKeepsItsSize", "Fenlo's main frame, framed by the window manager",
       "the program closed and started again, three times",
       "the frame opens at the outer size it was closed at; the profile's rectangle stays the same", [] {
         FenloDesk desk;
         desk.ready();
         QSize outer = desk.start().frameGeometry().size();
         desk.stop();
         const QSize first = desk.savedSize();
         EXPECT_EQ(first, outer);
         for (int start = 0; start < 3; ++start) {
           outer = desk.start().frameGeometry().size();
           EXPECT_EQ(outer, first) << "start " << start + 2;
           desk.stop();
           EXPECT_EQ(desk.savedSize(), first) << "closed after start " << start + 2;
         }
       }},
  };
}

}  // namespace

HAND_TABLE_ROWS(Fenlo, fenloRows);
