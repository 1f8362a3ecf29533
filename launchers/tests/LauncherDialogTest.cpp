/*
 * Drives whole launcher dialogs with clicks and mouse events and judges them by what comes of it:
 * marker files left by stub programs, the window's state and place, screenshots and texts. The
 * stubs are shell scripts in a temporary folder that is new for each test or build, so a marker
 * can only come from the run being checked. Where programs are expected to start, the test polls
 * for the markers before it compares. Tests that start nothing pass a folder that does not exist.
 */
#include "launchers/DialogUnits.h"
#include "launchers/ImageButton.h"
#include "launchers/LauncherDialog.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace launchers {
namespace {

// A stand-in program: each start appends the number of its arguments to "<itself>.started".
void writeStub(const testsupport::TempDir& folder, const std::string& name) {
  // $0 is the path the script was started by, so the marker lands beside the stub. Appending gives
  // one line per start: two starts without arguments leave "0\n0\n".
  const std::string path = folder.write(name, "#!/bin/sh\necho $# >> \"$0.started\"\n");
  // The script needs the execute right to be started as a program. A failure here leaves only this
  // helper; the test is marked as failed but goes on.
  ASSERT_EQ(::chmod(path.c_str(), 0755), 0) << path;
}

// The starts a stub has recorded, once there are count of them (the launcher does not wait
// for its children; a generous limit only guards against a hung run).
QString awaitStarts(const std::string& stub, int count) {
  const QString marker = QString::fromStdString(stub + ".started");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The file is opened anew on each round, because it may not exist yet or may still lack a line.
  // A steady clock keeps the limit right if the system time is changed.
  while (std::chrono::steady_clock::now() < deadline) {
    QFile file(marker);
    if (file.open(QIODevice::ReadOnly)) {
      const QString text = QString::fromUtf8(file.readAll());
      // Counts line ends, so a line still being written does not count. More starts than asked for
      // are returned as well, and the caller's comparison then fails on the longer text.
      if (text.count('\n') >= count) return text;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Equals none of the expected texts, so a timeout fails the caller's comparison and names the
  // marker that was awaited.
  return QStringLiteral("(no start recorded in %1)").arg(marker);
}

// The bare file names, sorted, so they can be compared with a sorted list of expected names.
QStringList markers(const testsupport::TempDir& folder) {
  return QDir(QString::fromStdString(folder.path())).entryList({QStringLiteral("*.started")}, QDir::Files, QDir::Name);
}

// held is the set of buttons down after the event. A move has no button that changed, so it
// reports NoButton there and the drag shows only in held.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  const QPointF local(at);
  QMouseEvent event(type, local, widget->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

TEST(LauncherDialog, EachButtonStartsItsProgramFromTheGivenFolder) {
  // Set up before any dialog exists and read after the last one, so a message from any of the
  // three builds would be noticed.
  platform::prompt::ScriptedPrompt prompt;
  for (const LauncherBuild* build : {&terrakBuild(), &sendalBuild(), &pelnoBuild()}) {
    SCOPED_TRACE(build->name);
    testsupport::TempDir folder;
    // The GNSS launcher is not part of the suite: Terrak's button for it finds nothing.
    for (const auto& entry : build->buttons)
      if (entry.program != "Ravlo") writeStub(folder, entry.program);

    CLauncherDlg dialog(*build, folder.path());
    dialog.show();
    EXPECT_EQ(dialog.LauncherFolder(), folder.path());
    QStringList expected;
    for (const auto& entry : build->buttons) {
      CImageButton* button = dialog.Button(entry.id);
      ASSERT_NE(button, nullptr) << entry.id;
      button->click();
      if (entry.program == "Ravlo") continue;
      // Waits for this program's marker, so all of them are there when the folder is listed below.
      // "0\n" stands for exactly one start, without arguments.
      EXPECT_EQ(awaitStarts(folder.file(entry.program), 1), "0\n") << entry.program;
      expected << QString::fromStdString(entry.program + ".started");
    }
    expected.sort();
    // The whole list is compared, so a button that started another button's program would show.
    EXPECT_EQ(markers(folder), expected);
    EXPECT_TRUE(dialog.isVisible());
  }
  EXPECT_TRUE(prompt.shown().empty());
}

TEST(LauncherDialog, MissingProgramsStartNothingAndSayNothing) {
  platform::prompt::ScriptedPrompt prompt;
  testsupport::TempDir folder;
  testsupport::TempDir searchPath;
  // What a careless launcher could still start: the right name without the right to run
  // (a stub that would leave its marker if handed to a shell), and runnable stubs under
  // other spellings and on the search path.
  folder.write("Vexa", "#!/bin/sh\necho $# >> \"$0.started\"\n");
  // Near misses for each program: the name in lower case, the name with .exe added, and the right
  // name in a folder on the search path. The exact name never exists as a runnable file in the
  // launcher's folder.
  for (const auto& entry : pelnoBuild().buttons) {
    writeStub(folder, QString::fromStdString(entry.program).toLower().toStdString());
    writeStub(folder, entry.program + ".exe");
    writeStub(searchPath, entry.program);
  }
  // getenv returns null when PATH is not set. Its text is copied into the new value before the
  // variable changes, since the pointer may not stay valid after that.
  const char* oldPath = std::getenv("PATH");
  // The stubs' folder comes first, so a start by bare name would find them before anything else.
  testsupport::ScopedEnv path("PATH", searchPath.path() + ":" + (oldPath ? oldPath : ""));

  CLauncherDlg dialog(pelnoBuild(), folder.path());
  dialog.show();
  QSignalSpy launches(&dialog, &CLauncherDlg::programLaunched);
  for (const auto& entry : pelnoBuild().buttons) dialog.Button(entry.id)->click();
  // Each click must have reported its attempt by the time it returns; no event loop runs in
  // between.
  ASSERT_EQ(launches.count(), static_cast<int>(pelnoBuild().buttons.size()));
  for (int i = 0; i < launches.count(); ++i) {
    const QString tried = launches.at(i).at(0).toString();
    // The first argument of the signal is the full path that was tried, in the order of the
    // buttons; the second tells whether the program started.
    EXPECT_EQ(tried, QString::fromStdString(folder.file(pelnoBuild().buttons[static_cast<std::size_t>(i)].program)));
    EXPECT_FALSE(launches.at(i).at(1).toBool()) << tried.toStdString() << " was started";
  }
  EXPECT_TRUE(markers(folder).isEmpty());
  EXPECT_TRUE(markers(searchPath).isEmpty());
  EXPECT_TRUE(prompt.shown().empty());
  EXPECT_TRUE(dialog.isVisible());
}

TEST(LauncherDialog, DoubleClickStartsTheProgramTwice) {
  testsupport::TempDir folder;
  writeStub(folder, "Quenta");
  CLauncherDlg dialog(sendalBuild(), folder.path());
  dialog.show();
  // In this build button 1001 belongs to Quenta, the only program that has a stub here.
  CImageButton* button = dialog.Button(1001);
  const QPoint at = button->rect().center();
  sendMouse(button, QEvent::MouseButtonPress, at, Qt::LeftButton);
  sendMouse(button, QEvent::MouseButtonRelease, at, Qt::NoButton);
  // The second press of a double click arrives as this event. It must count as a press, or the
  // release after it would start nothing.
  sendMouse(button, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
  sendMouse(button, QEvent::MouseButtonRelease, at, Qt::NoButton);
  EXPECT_EQ(awaitStarts(folder.file("Quenta"), 2), "0\n0\n");
}

TEST(LauncherDialog, CaptionBoxesMinimiseAndClose) {
  struct Case {
    const char* box;
    // Picks the box by pointer to member, so one loop can serve all three.
    QRect CaptionBoxes::*rect;
    bool minimised;
    bool visible;
  } const cases[] = {
      {"minimise", &CaptionBoxes::minimise, true, true},
      {"maximise", &CaptionBoxes::maximise, false, true},
      {"close", &CaptionBoxes::close, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    CLauncherDlg dialog(terrakBuild(), "/nonexistent");
    dialog.show();
    const QPoint before = dialog.pos();
    const QPoint at = (FrameSkin::captionBoxes(dialog.width()).*c.rect).center();
    sendMouse(&dialog, QEvent::MouseButtonPress, at, Qt::LeftButton);
    // The mouse is dragged off the box before the release. The box must act all the same, and the
    // press must not turn into a drag of the window, which the unchanged position shows.
    sendMouse(&dialog, QEvent::MouseMove, at + QPoint(-30, 20), Qt::LeftButton);
    sendMouse(&dialog, QEvent::MouseButtonRelease, at + QPoint(-30, 20), Qt::NoButton);
    // The maximise box does nothing: the window stays visible, is not minimised and keeps its
    // place.
    EXPECT_EQ(dialog.isMinimized(), c.minimised);
    EXPECT_EQ(dialog.isVisible(), c.visible);
    EXPECT_EQ(dialog.pos(), before);
  }
}

TEST(LauncherDialog, DraggingTheBackgroundMovesTheWindowAndAButtonDoesNot) {
  CLauncherDlg dialog(pelnoBuild(), "/nonexistent");
  dialog.move(100, 100);
  dialog.show();
  // Read back after showing, because the window system may place the window elsewhere than asked.
  const QPoint start = dialog.pos();

  // A press on a button belongs to the button.
  CImageButton* button = dialog.Button(1000);
  const QPoint onButton = button->rect().center();
  sendMouse(button, QEvent::MouseButtonPress, onButton, Qt::LeftButton);
  sendMouse(button, QEvent::MouseMove, onButton + QPoint(25, 15), Qt::LeftButton);
  sendMouse(button, QEvent::MouseButtonRelease, onButton + QPoint(25, 15), Qt::NoButton);
  EXPECT_EQ(dialog.pos(), start);

  struct Case {
    const char* where;
    QPoint at;
  } const cases[] = {
      {"background", FrameSkin::clientOrigin() + QPoint(5, dialog.ClientSize().height() - 5)},
      {"caption", QPoint(30, 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const QPoint before = dialog.pos();
    sendMouse(&dialog, QEvent::MouseButtonPress, c.at, Qt::LeftButton);
    // Built by hand because the local point stays the same while the global one moves by (40, 30).
    // The window has to follow the global position; by the local one it would not move at all.
    QMouseEvent move(QEvent::MouseMove, QPointF(c.at), QPointF(dialog.mapToGlobal(c.at) + QPoint(40, 30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &move);
    sendMouse(&dialog, QEvent::MouseButtonRelease, c.at, Qt::NoButton);
    EXPECT_EQ(dialog.pos(), before + QPoint(40, 30));
  }
}

TEST(LauncherDialog, LayoutFollowsTheTemplateInDialogUnits) {
  struct Case {
    const LauncherBuild* build;
    QSize client;
    // In pixels, measured from the client area's corner. A button's geometry counts from the
    // window's corner, so the check adds clientOrigin.
    QRect firstButton;
  } const cases[] = {
      {&terrakBuild(), {435, 311}, {21, 92, 128, 128}},
      {&sendalBuild(), {390, 269}, {41, 89, 120, 90}},
      {&pelnoBuild(), {369, 296}, {56, 20, 93, 60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.build->name);
    CLauncherDlg dialog(*c.build, "/nonexistent");
    EXPECT_EQ(dialog.ClientSize(), c.client);
    EXPECT_EQ(dialog.size(), FrameSkin::windowSizeFor(c.client));
    EXPECT_EQ(dialog.Button(1000)->geometry(), c.firstButton.translated(FrameSkin::clientOrigin()));
  }
}

TEST(LauncherDialog, ScreenshotsShowSkinTitleAndPictures) {
  for (const LauncherBuild* build : {&terrakBuild(), &sendalBuild(), &pelnoBuild()}) {
    SCOPED_TRACE(build->name);
    CLauncherDlg dialog(*build, "/nonexistent");
    dialog.show();
    const QImage shot = dialog.grab().toImage();
    // The pixel positions used below hold only if the screenshot has one pixel per unit of the
    // dialog's size.
    ASSERT_EQ(shot.size(), dialog.size());
    EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::artifactPath("launcher-" + build->name + ".png"))));

    // The title is written in its green over the caption bar.
    bool titleSeen = false;
    // Looks through rows 8 to 21 and columns 65 to 199 for strong green with little blue; one such
    // pixel is enough and ends both loops.
    for (int y = 8; y < 22 && !titleSeen; ++y)
      for (int x = 65; x < 200 && !titleSeen; ++x) titleSeen = qGreen(shot.pixel(x, y)) > 200 && qBlue(shot.pixel(x, y)) < 120;
    EXPECT_TRUE(titleSeen);

    // Every button shows a picture over the launcher's background, lit up when hovered.
    for (const auto& entry : build->buttons) {
      const CImageButton* button = dialog.Button(entry.id);
      EXPECT_FALSE(button->PictureSize().isEmpty()) << entry.id;
      EXPECT_TRUE(button->DrawsParentBackground()) << entry.id;
      // The hover background is the normal one shifted by 30, with shiftColor's cut, so on a very
      // light colour the difference may be smaller.
      EXPECT_EQ(button->StateColor(CImageButton::BackgroundIn),
                shiftColor(button->StateColor(CImageButton::BackgroundOut), 30))
          << entry.id;
    }

    if (build->pictures == PictureKind::Bitmaps) {
      // The corners of the 100 x 100 bitmaps are transparent: the background shows there.
      const QRect button = dialog.Button(1000)->geometry();
      // The picture is centred across the button and starts 3 pixels below its top: in a button
      // 128 pixels wide its corner is at (128 - 100) / 2 = 14.
      const QPoint corner = button.topLeft() + QPoint((button.width() - 100) / 2, 3);
      // The mask removes the alpha bits, so only the colours are compared.
      EXPECT_NE(shot.pixel(corner) & RGB_MASK, kBitmapTransparent & RGB_MASK);
    }
  }
}

TEST(LauncherDialog, TitlesAndSystemMenuTexts) {
  struct Case {
    const LauncherBuild* build;
    const char* title;
    const char* about;
  } const cases[] = {
      {&terrakBuild(), "Solvar Terrak PC Tools", "关于 Terrak(&A)..."},
      {&sendalBuild(), "Solvar Terrak Zolda Tools", "关于 Sendal(&A)..."},
      {&pelnoBuild(), "SolvarTerrak PC Tools", "&About Pelno..."},
  };
  for (const auto& c : cases) {
    CLauncherDlg dialog(*c.build, "/nonexistent");
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.title));
    // The & marks the letter that chooses the entry by keyboard and belongs to the text; the
    // Chinese captions carry it in brackets at the end.
    EXPECT_EQ(dialog.AboutMenuText(), QString::fromUtf8(c.about));
  }
}

TEST(LauncherDialog, AboutBoxNamesTheProgramAndItsVersion) {
  struct Case {
    const LauncherBuild* build;
    const char* caption;
    const char* text;
  } const cases[] = {
      {&terrakBuild(), "关于 Terrak", "Terrak 2.12 版"},
      {&sendalBuild(), "关于 Sendal", "Sendal 2.12 版"},
      {&pelnoBuild(), "About Pelno", "Pelno Version 2.12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.build->name);
    CLauncherDlg dialog(*c.build, "/nonexistent");
    QString caption;
    QStringList texts;
    // Must be queued before ShowAbout, which returns only when the box is closed. The timer fires
    // inside the box's own event loop, reads the texts and closes it.
    QTimer::singleShot(0, [&] {
      auto* about = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(about, nullptr);
      caption = about->windowTitle();
      // Labels without text are left out, so that the comparison below can ask for exactly one
      // text.
      for (const QLabel* label : about->findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label->text();
      about->accept();
    });
    dialog.ShowAbout();
    EXPECT_EQ(caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(texts, QStringList{QString::fromUtf8(c.text)});
  }
}

}  // namespace
}  // namespace launchers
