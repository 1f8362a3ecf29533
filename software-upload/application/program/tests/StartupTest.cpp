// The program's start-up: the settings files on a fresh machine and beside the program, the
// single-instance guard and a second start, recovery mode, the placement rule, a dropped file.

#include "FenloFixture.h"

#include "software-upload/application/program/Placement.h"
#include "platform/profile/PrivateProfile.h"
#include "tools/testsupport/SecondStart.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <filesystem>

namespace {

using platform::prompt::Answer;

// Starts the program on temporary folders and compares what it leaves behind: INI sections, file
// names held by the document, window geometry and prompts shown. In the hosted tests assign()
// writes ulm.ini first, because startApp() runs InitInstance at once, and started_ is asserted
// before frame(), view() or document() dereference the program's objects. Later tests go on with
// the running window: they close it, drop files on it or open a marker. Two cases do without
// startApp(): the placement rule is called directly, and the second start uses the built program.
class Startup : public FenloTest {};

TEST_F(Startup, AFreshWindowsFolderGetsTheFramesDefaultsAndTheSharedFile) {
  // An empty name leaves "COM1=" without a value, so port slot 1 is selected but has no
  // instrument.
  assign("");
  startApp();
  ASSERT_TRUE(started_);
  EXPECT_EQ(frame().windowTitle(), QStringLiteral("SolvarTerrak - Fenlo"));
  const std::string profile = windowsFile("Fenlo");
  EXPECT_EQ(document().m_strProfileFile, profile);
  EXPECT_EQ(platform::profile::sectionNames(profile), std::vector<std::string>{"Settings"});
  // The vectors are compared in order, so the sequence of the keys in the section is checked along
  // with their values.
  EXPECT_EQ(platform::profile::sectionEntries(profile, "Settings"),
            (std::vector<std::pair<std::string, std::string>>{
                {"Style", "0"}, {"Left", "0"}, {"Top", "0"}, {"Right", "640"}, {"Bottom", "480"}}));
  const std::string shared = windowsFile("CORVEX_AL.INI");
  EXPECT_EQ(document().m_strSharedIniFile, shared);
  EXPECT_EQ(platform::profile::sectionEntries(shared, "Ostra_1000"),
            (std::vector<std::pair<std::string, std::string>>{{"Baudrate", "9600"}, {"COMPort", "0:"}}));
  // The guard's record went to the default profile file, before the registry key was set.
  EXPECT_EQ(platform::profile::getString(windowsFile("Fenlo.INI"), "SingleInstance", "MutexName", ""), "Fenlo Class");
  // The profile's rectangle is the outer one, the window's frame included.
  EXPECT_EQ(frame().pos(), QPoint(0, 0));
  EXPECT_EQ(frame().frameGeometry().size(), QSize(640, 480));
}

TEST_F(Startup, AProfileInTheProgramsFolderIsUsedAndNothingIsCreated) {
  assign("");
  // Right and Bottom are edges, not sizes: 500 - 100 gives the width 400 and 350 - 50 the height
  // 300 expected below.
  const std::string own = programFolder_.write(
      "Fenlo", "[Settings]\r\nStyle=0\r\nLeft=100\r\nTop=50\r\nRight=500\r\nBottom=350\r\n");
  startApp();
  ASSERT_TRUE(started_);
  EXPECT_EQ(document().m_strProfileFile, own);
  EXPECT_FALSE(std::filesystem::exists(windowsFile("Fenlo")));
  EXPECT_EQ(frame().pos(), QPoint(100, 50));
  EXPECT_EQ(frame().frameGeometry().size(), QSize(400, 300));
}

TEST_F(Startup, ANameTakenByAFolderIsNeverReplaced) {
  assign("");
  // The folder takes the profile's name before the start; the program must still come up, with an
  // empty profile name, and leave the folder alone.
  std::filesystem::create_directories(windowsFile("Fenlo"));
  startApp();
  ASSERT_TRUE(started_);
  EXPECT_TRUE(document().m_strProfileFile.empty());
  EXPECT_TRUE(std::filesystem::is_directory(windowsFile("Fenlo")));
}

TEST_F(Startup, RecoveryModeAsksOnlyForTheSwitchAlone) {
  assign("");
  const std::string marker = programFolder_.write("x.sul", "");
  // The rows share one process, so the second also shows that the recovery flag set by the first
  // does not survive into the next start. Where asked is false, answer is not used.
  struct Case {
    std::vector<std::string> arguments;
    bool asked;
    Answer answer;
    bool started;
    bool recovery;
  } cases[] = {{{"/recovery"}, true, Answer::Yes, true, true},
               {{"/Recovery"}, true, Answer::No, false, false},
               {{"/RECOVERY", marker}, false, Answer::Yes, true, false},
               {{}, false, Answer::Yes, true, false}};
  for (const Case& c : cases) {
    prompt_.clear();
    if (c.asked) prompt_.queue(c.answer);
    startApp(c.arguments);
    EXPECT_EQ(started_, c.started) << testing::PrintToString(c.arguments);
    EXPECT_EQ(app_->m_bRecoveryMode, c.recovery) << testing::PrintToString(c.arguments);
    EXPECT_EQ(fenlo::recoveryMode(), c.recovery);
    const auto shown = prompt_.shown();
    // Has to stop the test on a wrong count, since shown[0] is read next.
    ASSERT_EQ(shown.size(), c.asked ? 1u : 0u) << testing::PrintToString(c.arguments);
    if (c.asked) {
      EXPECT_EQ(shown[0].text.rfind("Fenlo has been started in RECOVERY mode", 0), 0u);
      EXPECT_EQ(shown[0].buttons(), platform::prompt::Buttons::YesNo);
      EXPECT_EQ(shown[0].icon, platform::prompt::Icon::Warning);
    }
    // startApp() constructs the new program object before its assignment destroys the old one;
    // resetting here keeps two from existing at once.
    app_.reset();
  }
}

TEST_F(Startup, ASecondStartRaisesTheFirstAndEnds) {
  assign("");
  const std::string ini = windowsFile("Fenlo.INI");
  // The condition holds once the first start has both recorded its ThreadId and written its
  // profile file.
  testsupport::expectASecondStartToEndBesideTheFirst(QStringLiteral(TERRAK_BINARY_DIR "/suite/Fenlo"), [&] {
    return !platform::profile::getString(ini, "SingleInstance", "ThreadId", "").empty() &&
           std::filesystem::exists(windowsFile("Fenlo"));
  });
  // The program's own file (named "Fenlo" too) is never taken for its profile file.
  EXPECT_EQ(platform::profile::getString(windowsFile("Fenlo"), "Settings", "Right", ""), "640");
}

TEST(CheckPlacement, AStoredRectangleMustLieWellInsideTheWorkArea) {
  // ignored is the expected return value, fitted the rectangle expected in place of stored
  // afterwards.
  struct Case {
    fenlo::Placement stored;
    bool ignored;
    fenlo::Placement fitted;
  } cases[] = {
      {{0, 0, 640, 480}, false, {0, 0, 640, 480}},
      {{100, 50, 400, 300}, false, {100, 50, 400, 300}},
      {{100, 50, 249, 300}, true, {100, 50, 700, 300}},   // narrower than 250
      {{100, 50, 400, 149}, true, {100, 50, 400, 550}},   // lower than 150
      {{551, 50, 400, 300}, true, {0, 50, 400, 300}},     // left edge under 250 from the right end
      {{550, 50, 250, 300}, false, {550, 50, 250, 300}},  // exactly 250 from the right end
      {{100, 451, 400, 300}, true, {100, 0, 400, 300}},   // top edge under 150 from the bottom
      {{-20, -5, 400, 300}, false, {0, 0, 400, 300}},
      {{500, 400, 400, 300}, false, {500, 400, 300, 200}},  // cut to the work area
  };
  for (const Case& c : cases) {
    fenlo::Placement p = c.stored;
    // The work area is 800 by 600. A width of 249 is replaced by the room right of the left edge,
    // 800 - 100 = 700; a left edge of 551 leaves 249 and goes to 0, while 550 leaves exactly 250
    // and stays. A negative corner is moved to 0, and an overhanging size is cut (800 - 500 = 300,
    // 600 - 400 = 200), without the rectangle counting as ignored.
    EXPECT_EQ(fenlo::CheckPlacement(p, 800, 600), c.ignored) << c.stored.x << "," << c.stored.y;
    EXPECT_EQ(p.x, c.fitted.x);
    EXPECT_EQ(p.y, c.fitted.y);
    EXPECT_EQ(p.cx, c.fitted.cx) << c.stored.x << "," << c.stored.y;
    EXPECT_EQ(p.cy, c.fitted.cy) << c.stored.x << "," << c.stored.y;
  }
}

TEST_F(Startup, ClosingMaximisedWritesStyleTwoAndKeepsTheLastRectangle) {
  assign("");
  startApp();
  ASSERT_TRUE(started_);
  frame().move(30, 40);
  frame().resize(500, 400);
  const QRect outer = frame().frameGeometry();
  // QRect::right() is left + width - 1, so the stored edge is computed from the width instead.
  // Taken from the frame geometry because resize() sets the size without the window's frame.
  const std::string right = std::to_string(outer.left() + outer.width());
  frame().close();
  const std::string profile = windowsFile("Fenlo");
  EXPECT_EQ(platform::profile::getString(profile, "Settings", "Style", ""), "0");
  EXPECT_EQ(platform::profile::getString(profile, "Settings", "Left", ""), "30");
  EXPECT_EQ(platform::profile::getString(profile, "Settings", "Bottom", ""),
            std::to_string(outer.top() + outer.height()));
  // Closing has not destroyed the window, so the same one is shown again; the second close must
  // change Style but keep the edges written by the first.
  frame().show();
  frame().showMaximized();
  frame().close();
  EXPECT_EQ(platform::profile::getString(profile, "Settings", "Style", ""), "2");
  EXPECT_EQ(platform::profile::getString(profile, "Settings", "Left", ""), "30");
  EXPECT_EQ(platform::profile::getString(profile, "Settings", "Right", ""), right);
}

}  // namespace

namespace {

// A file dropped on the main window is opened by the bytes of its path: a name in GBK bytes
// (测量), or of bytes that are no text, is the file dropped, never a name Qt's reading of the
// URL made up.
TEST_F(Startup, AFileDroppedOnTheWindowIsOpenedByItsBytes) {
  assign("");
  startApp();
  ASSERT_TRUE(started_);
  // The backslash in the last name is an ordinary character of a single file name here, not a
  // separator.
  for (const std::string name : {"\xB2\xE2\xC1\xBF.frt", "\xFF\x80.frt", "a\\b.frt"}) {
    SCOPED_TRACE(name);
    const std::string dropped = programFolder_.write(name, "@frt_orig\r\n");
    const QByteArray bytes(dropped.data(), static_cast<qsizetype>(dropped.size()));
    QMimeData data;
    // Percent-encoding keeps the URL pure ASCII, so the raw bytes survive (\xB2 travels as %B2,
    // the backslash as %5C); "/" is exempted to keep the path's structure.
    data.setUrls({QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"))});
    // Both events only point to data, which therefore has to outlive them; sendEvent delivers at
    // once, so the result can be checked right after the drop.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame(), &drop);
    EXPECT_EQ(document().GetPathName(), dropped);
    EXPECT_TRUE(prompt_.shown().empty()) << prompt_.shown().front().text;
  }
  // A folder dropped is refused, named as the user reads it: its drive path.
  const std::string folder = programFolder_.path() + "/\xB2\xE2\xC1\xBF";
  std::filesystem::create_directories(folder);
  const QByteArray bytes(folder.data(), static_cast<qsizetype>(folder.size()));
  QMimeData data;
  data.setUrls({QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&frame(), &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&frame(), &drop);
  // The prompt is not cleared in this test, so the count of one also covers the files dropped
  // before.
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_EQ(prompt_.shown()[0].text.find(programFolder_.path()), std::string::npos) << prompt_.shown()[0].text;
  EXPECT_NE(prompt_.shown()[0].text.find("测量"), std::string::npos) << prompt_.shown()[0].text;
}

TEST_F(Startup, AnOpenedMarkerStartsAfreshAndDetectsAgain) {
  assign("");
  startApp();
  ASSERT_TRUE(started_);
  EXPECT_EQ(view().Family(), 100);
  // Rewrites ulm.ini under the running program; the new instrument has to be in place before the
  // marker is opened, as that is when the family is detected again (100 without an instrument, 0
  // afterwards).
  assign("OstraE");
  const std::string marker = programFolder_.write("job.sul", "");
  ASSERT_NE(app_->OpenDocumentFile(marker), nullptr);
  EXPECT_EQ(view().Family(), 0);
  // The marker's name must not show up in the title.
  EXPECT_EQ(frame().windowTitle(), QStringLiteral("SolvarTerrak - Fenlo"));
  // Anything but a regular file is refused.
  EXPECT_EQ(app_->OpenDocumentFile(runtime_.path()), nullptr);
}

}  // namespace
