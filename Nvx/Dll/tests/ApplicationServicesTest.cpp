/*
 * Exercises services that a whole program shares: the single-instance lock, the help port and its
 * hook, the log file, the wait cursor and threads that own a window. Their state is static or
 * global, so the tests put it back before they end, with a null help port or a log that has
 * neither handle nor name. Where one process is not enough, a second one takes part: FirstCopy
 * talks to a probe program through its pipes, and a shell command holds the log file locked.
 */
#include "Nvx/Dll/NvxHelpApp.h"
#include "Nvx/Dll/NvxLogfile.h"
#include "Nvx/Dll/NvxSingleInstance.h"
#include "Nvx/Dll/NvxWaitCursor.h"
#include "Nvx/Dll/NvxWinThread.h"

#include "platform/fs/DriveMap.h"
#include "platform/process/Event.h"
#include "tools/testsupport/TestSupport.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A first copy of a program running the probe, ended when the object goes.
class FirstCopy {
 public:
  // The object counts as ready only once the probe has written its READY line, so a test that goes
  // on after ready() finds the first copy fully set up. If the program does not start, readLine()
  // is not called at all.
  FirstCopy(const QString& name, const QString& state) {
    process_.start(QString::fromUtf8(SINGLE_INSTANCE_PROBE), {name, state});
    ready_ = process_.waitForStarted() && readLine() == "READY\n";
  }
  ~FirstCopy() {
    // The end of its input is the probe's sign to finish. waitForFinished() allows 30 seconds by
    // default, after which the process is killed so that it cannot outlive the test.
    process_.closeWriteChannel();
    if (!process_.waitForFinished()) process_.kill();
  }
  bool ready() const { return ready_; }
  std::string readLine() {
    // Waits for the probe's next line; a probe that never answers fails the test rather
    // than hanging it.
    while (!process_.canReadLine())
      if (!process_.waitForReadyRead(60000)) return "(no answer)";
    // The line keeps its newline, which is why the expected strings end in one.
    return process_.readLine().toStdString();
  }

 private:
  QProcess process_;
  bool ready_ = false;
};

// The suffix " Class" adds six bytes unless the name already ends in it, and the full name must
// stay below 260: 253 + 6 = 259 is accepted, 254 + 6 = 260 is refused. An empty name is refused as
// well.
TEST(NvxSingleInstanceTest, NamesEndInClassAndStayShorterThan260) {
  CNvxSingleInstance instance;
  EXPECT_FALSE(instance.SetObjectName(""));
  EXPECT_TRUE(instance.SetObjectName("Viewer"));
  EXPECT_EQ("Viewer Class", instance.GetObjectName());
  EXPECT_TRUE(instance.SetObjectName("Viewer Class"));
  EXPECT_EQ("Viewer Class", instance.GetObjectName());
  EXPECT_FALSE(instance.SetObjectName(std::string(254, 'x'))) << "254 + 6 bytes reach 260";
  EXPECT_TRUE(instance.SetObjectName(std::string(253, 'x')));
  EXPECT_EQ(nullptr, CNvxSingleInstance().FindMainWindow());
}

TEST(NvxSingleInstanceTest, TheSecondCopyFindsTheFirstAndBringsItsWindowToTheFront) {
  testsupport::TempDir runtime;
  ::chmod(runtime.path().c_str(), 0700);
  // The probe is started afterwards and inherits this variable, so both copies meet in the same
  // private directory.
  testsupport::ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.path());
  struct Case {
    const char* state;
    const char* raised;
  };
  const Case cases[] = {{"minimized", "RAISED 0 0\n"}, {"maximized", "RAISED 1 0\n"}};
  for (const Case& c : cases) {
    // Lives for one round of the loop; its destructor ends the process before the next state is
    // tried under the same name.
    FirstCopy first(QStringLiteral("Viewer"), QString::fromUtf8(c.state));
    ASSERT_TRUE(first.ready()) << c.state;
    CNvxSingleInstance second;
    ASSERT_TRUE(second.SetObjectName("Viewer"));
    EXPECT_TRUE(second.IsAlreadyExisting()) << c.state;
    EXPECT_TRUE(second.SetObjectName("Other")) << "no lock held: the name may change";
    // Back to the shared name, since ActivateMainWindow() below has to reach the first copy's
    // window.
    EXPECT_TRUE(second.SetObjectName("Viewer"));
    EXPECT_EQ(nullptr, second.FindMainWindow()) << "the window is the other process's";
    EXPECT_TRUE(second.ActivateMainWindow());
    EXPECT_EQ(c.raised, first.readLine()) << c.state;
  }
  // With both probes gone this object becomes the first copy: IsAlreadyExisting() answers false
  // and keeps the lock, and from then on the name is fixed.
  CNvxSingleInstance alone;
  alone.SetObjectName("Viewer");
  EXPECT_FALSE(alone.IsAlreadyExisting()) << "the first copies have ended";
  EXPECT_FALSE(alone.SetObjectName("Other")) << "the held name stays";
  EXPECT_FALSE(alone.ActivateMainWindow()) << "no process has the window";
}

// Records what reaches the program's help.
struct RecordingHelp : INvxHelpPort {
  void WinHelp(DWORD data, UINT command) override {
    // The parameters hide the members of the same name, so this-> is needed.
    this->data = data;
    this->command = command;
    ++calls;
  }
  DWORD data = 0;
  UINT command = 0;
  int calls = 0;
};

TEST(NvxHelpAppTest, AHookChangesTheRequestTheHelpGets) {
  RecordingHelp help;
  NvxSetHelpPort(&help);
  CNvxHelpApp& app = NvxGetHelpApp();
  EXPECT_EQ(&app, &NvxGetHelpApp());
  app.ShowHelp(7, 1);
  EXPECT_EQ(7u, help.data);
  EXPECT_EQ(1u, help.command);
  // Gets both values by reference and changes them before the port sees them: 7 becomes 107 and
  // command 1 becomes 3. Without captures the lambda converts to the plain function pointer the
  // hook is stored as.
  const auto hook = [](DWORD& data, UINT& command) {
    data += 100;
    command = 3;
  };
  EXPECT_EQ(nullptr, app.SetHelpHook(hook));
  app.ShowHelp(7, 1);
  EXPECT_EQ(107u, help.data);
  EXPECT_EQ(3u, help.command);
  EXPECT_EQ(2, help.calls);
  // Setting a hook returns the one before it. Null removes it again, which matters because the app
  // object is shared by the whole process.
  EXPECT_EQ(static_cast<CNvxHelpApp::HelpHook>(hook), app.SetHelpHook(nullptr));
  // The port points at a local object, so it is taken out before the test returns. Without a port
  // a request goes nowhere and the count stays at 2.
  NvxSetHelpPort(nullptr);
  app.ShowHelp(1, 1);
  EXPECT_EQ(2, help.calls);
}

TEST(NvxLogfileTest, WritesAppendTheFormattedTextCutAt1024) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive('T', dir.path());
  CNvxLogfile::SetLogfile(INVALID_HANDLE_VALUE, "");
  EXPECT_EQ(0, CNvxLogfile::WriteLogfile("nothing %d\n", 1)) << "neither file nor handle";
  CNvxLogfile::SetLogfile(nullptr, nullptr);
  EXPECT_EQ(0, CNvxLogfile::WriteLogfile("nothing\n"));

  // The name is given in GBK bytes, while the file on disk carries the same two characters in
  // UTF-8, as the string log below spells them.
  CNvxLogfile::SetLogfile(INVALID_HANDLE_VALUE, "T:\\\xc8\xd5\xd6\xbe.log");  // 日志.log
  // The result is the number of bytes written: "point 1\n" has 8.
  EXPECT_EQ(8, CNvxLogfile::WriteLogfile("point %d\n", 1));
  EXPECT_EQ(8, CNvxLogfile::WriteLogfile("point %d\n", 2));
  const std::string log = "\xe6\x97\xa5\xe5\xbf\x97.log";
  EXPECT_EQ("point 1\npoint 2\n", dir.read(log));
  // The formatted text is cut, not refused: 1024 of the 2000 bytes arrive, after the 16 bytes of
  // the two lines before.
  EXPECT_EQ(1024, CNvxLogfile::WriteLogfile("%s", std::string(2000, 'x').c_str()));
  EXPECT_EQ(16u + 1024u, dir.read(log).size());
  EXPECT_EQ(0, CNvxLogfile::WriteLogfile(nullptr));

  {
    // Held the way another program's open without sharing holds it: flock(1) keeps an
    // exclusive lock until the release FIFO is opened.
    ASSERT_EQ(0, ::mkfifo(dir.file("release").c_str(), 0600));
    // The shell prints L only after flock has the lock, then blocks on reading the FIFO. Reading
    // that L below therefore proves the file is held, and opening and closing the FIFO for writing
    // lets the shell end.
    FILE* other =
        ::popen(("flock -x '" + dir.file(log) + "' sh -c 'echo L; read x < \"" + dir.file("release") + "\"'").c_str(), "r");
    ASSERT_NE(nullptr, other);
    char line[8] = {};
    ASSERT_TRUE(std::fgets(line, sizeof line, other));
    EXPECT_EQ(0, CNvxLogfile::WriteLogfile("held\n")) << "the file is held";
    ::close(::open(dir.file("release").c_str(), O_WRONLY));
    ::pclose(other);
  }
  // pclose() has waited for the shell to end, so the lock is gone and the same target takes text
  // again.
  EXPECT_EQ(5, CNvxLogfile::WriteLogfile("free\n"));

  // Opening a FIFO for writing normally blocks until a reader comes, and there is none here; a
  // plain open would hang the test.
  ASSERT_EQ(0, ::mkfifo(dir.file("fifo.log").c_str(), 0600));
  CNvxLogfile::SetLogfile(INVALID_HANDLE_VALUE, "T:\\fifo.log");
  EXPECT_EQ(0, CNvxLogfile::WriteLogfile("never\n")) << "a FIFO is no log file and never blocks the write";

  HANDLE handle = NvxFileCreate("T:\\handle.log", GENERIC_WRITE, 2, FILE_ATTRIBUTE_NORMAL, 0);
  ASSERT_NE(INVALID_HANDLE_VALUE, handle);
  CNvxLogfile::SetLogfile(handle, "");
  EXPECT_EQ(4, CNvxLogfile::WriteLogfile("%s\r\n", "ok"));
  // The log only borrows the handle, so the test closes it and then, at the end, takes it out of
  // the log.
  NvxFileClose(handle);
  EXPECT_EQ("ok\r\n", dir.read("handle.log"));
  CNvxLogfile::SetLogfile(INVALID_HANDLE_VALUE, "");
}

// The log is grown through platform/fs's append: a link at its name is never followed, and
// text the disk cannot take is taken back whole.
TEST(NvxLogfileTest, ALinkIsNeverFollowedAndTextThatDoesNotFitIsTakenBack) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive('T', dir.path());
  const std::string outside = dir.write("outside.txt", "keep");
  ASSERT_EQ(0, ::symlink(outside.c_str(), dir.file("link.log").c_str()));
  CNvxLogfile::SetLogfile(INVALID_HANDLE_VALUE, "T:\\link.log");
  EXPECT_EQ(0, CNvxLogfile::WriteLogfile("never\n"));
  EXPECT_EQ("keep", dir.read("outside.txt"));

  dir.write("full.log", std::string(4000, 'o'));
  CNvxLogfile::SetLogfile(INVALID_HANDLE_VALUE, "T:\\full.log");
  {
    // 4000 bytes are there and 1000 more would make 5000, so only 96 fit below the limit of 4096.
    // The file must be back at 4000 bytes, without a partial piece. The limit covers just this
    // block.
    testsupport::FileSizeLimit full(4096);
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(0, CNvxLogfile::WriteLogfile("%s", std::string(1000, 'n').c_str()));
  }
  EXPECT_EQ(std::string(4000, 'o'), dir.read("full.log"));
  CNvxLogfile::SetLogfile(INVALID_HANDLE_VALUE, "");
}

// A wait cursor with a helper thread of its own.
class BouncingWaitCursor : public CNvxWaitCursor {
 public:
  // The helper thread runs until the event is set and then marks ended. It writes through the
  // pointer, so the flag must outlive the cursor.
  explicit BouncingWaitCursor(std::atomic<bool>* ended) {
    StartBounceThread([ended](const std::atomic<bool>& event) {
      while (!event) QThread::yieldCurrentThread();
      *ended = true;
    });
  }
};

TEST(NvxWaitCursorTest, NestedCursorsKeepTheWaitStateUntilTheOuterOneGoes) {
  EXPECT_FALSE(CNvxWaitCursor::Active());
  {
    CNvxWaitCursor outer(250);
    EXPECT_EQ(250u, outer.TimeIn());
    EXPECT_TRUE(CNvxWaitCursor::Active());
    ASSERT_NE(nullptr, QGuiApplication::overrideCursor());
    EXPECT_EQ(Qt::WaitCursor, QGuiApplication::overrideCursor()->shape());
    {
      CNvxWaitCursor inner;
      // The inner cursor is counted besides the outer one; the wait state ends only when the count
      // is back at zero.
      EXPECT_EQ(2, CNvxWaitCursor::LiveCount());
    }
    EXPECT_TRUE(CNvxWaitCursor::Active()) << "the inner cursor ended, the outer one lives";
    ASSERT_NE(nullptr, QGuiApplication::overrideCursor());
    EXPECT_EQ(Qt::WaitCursor, QGuiApplication::overrideCursor()->shape());
  }
  EXPECT_FALSE(CNvxWaitCursor::Active());
  EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
  // Declared outside the inner braces, so it can still be read after the cursor and its thread are
  // gone.
  std::atomic<bool> ended{false};
  { BouncingWaitCursor bouncing(&ended); }
  EXPECT_TRUE(ended) << "the destructor signalled the helper thread and waited for it";
  EXPECT_EQ(0, CNvxWaitCursor::LiveCount());
}

// A thread whose window is a label; null when asked to leave the pointer empty.
class LabelThread : public CNvxWinThread {
 public:
  LabelThread(bool makeWindow) : makeWindow_(makeWindow) {}
  bool madeOnGuiThread = false;

 protected:
  // Records which thread it is called on. It returns TRUE even without a window, so the refusal to
  // start rests on the pointer left null and not on the return value.
  BOOL OnCreateChildWindow(CWnd*& child) override {
    madeOnGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    if (!makeWindow_) return TRUE;
    auto* label = new QLabel(QStringLiteral("child window"));
    child = new CWnd;
    child->SubclassWindow(platform::ui::windowHandle(label));
    label->show();
    return TRUE;
  }

 private:
  bool makeWindow_;
};

TEST(NvxWinThreadTest, AThreadWithoutAWindowDoesNotStart) {
  auto* thread = new LabelThread(false);
  // Keeps the object from deleting itself, so its state can be checked after the failed start and
  // the test deletes it.
  thread->m_bAutoDelete = FALSE;
  EXPECT_FALSE(thread->CreateThread());
  EXPECT_TRUE(thread->madeOnGuiThread);
  EXPECT_FALSE(thread->IsInitialized());
  EXPECT_EQ(nullptr, thread->Thread());
  delete thread;
  EXPECT_EQ(0, CNvxWinThread::StaticRef());
  EXPECT_EQ(nullptr, CNvxWinThread::StaticEventBounceThreadKilled());
}

TEST(NvxWinThreadTest, TheWindowLivesOnTheGuiThreadAndTheThreadRunsItsOwnLoop) {
  auto* keeper = new CNvxWinThread;  // keeps the killed event alive across the deletion below
  keeper->m_bAutoDelete = FALSE;
  // Left to delete itself, unlike the keeper, so the test must not touch it after Quit() has been
  // handled.
  auto* thread = new LabelThread(true);
  ASSERT_TRUE(thread->CreateThread());
  EXPECT_TRUE(thread->madeOnGuiThread);
  EXPECT_TRUE(thread->IsInitialized());
  ASSERT_NE(nullptr, thread->GetMainWnd());
  // Copied now because the thread object no longer exists when the window is checked for the last
  // time.
  const HWND window = thread->GetMainWnd()->GetSafeHwnd();
  EXPECT_TRUE(platform::ui::IsWindow(window));
  platform::process::Event ran(true);
  std::atomic<bool> onOwnThread{false};
  // The lambda uses locals by reference; waiting for ran keeps them alive until it has run on the
  // other thread.
  ASSERT_TRUE(thread->Post([&] {
    onOwnThread = QThread::currentThread() != QCoreApplication::instance()->thread();
    ran.set();
  }));
  ASSERT_TRUE(ran.wait());
  EXPECT_TRUE(onOwnThread);
  platform::process::Event* killed = CNvxWinThread::StaticEventBounceThreadKilled();
  ASSERT_NE(nullptr, killed);
  // The keeper and the running thread. After the thread's end the keeper alone holds the event, so
  // the loop below can still ask it.
  EXPECT_EQ(2, CNvxWinThread::StaticRef());
  thread->Quit();
  // The end is handled on the GUI thread: the window goes and the object deletes itself.
  while (!killed->isSet()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  EXPECT_FALSE(platform::ui::IsWindow(window));
  EXPECT_EQ(1, CNvxWinThread::StaticRef());
  delete keeper;
  EXPECT_EQ(0, CNvxWinThread::StaticRef());
}

}  // namespace
