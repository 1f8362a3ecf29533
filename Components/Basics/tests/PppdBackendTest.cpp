#include "Components/Basics/PppdBackend.h"
#include "Components/Basics/RasDialup.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <csignal>

#include <sys/stat.h>

namespace {

// A pppd of the test's own: the peer named in "call <peer>" decides what it does. "office"
// comes up (its pid file names a link process and the loopback interface, which is up);
// "silent" never ends; "detached" exits 0 at once like a pppd that detached before the link
// was negotiated, its pid file naming an interface that does not exist; "refused" fails;
// "dialling" runs a connect script that keeps dialling (its pid in "chat.pid") and, as pppd
// does, ends it on SIGTERM; "stubborn" ignores SIGTERM, and so does its connect script (their
// pids in "pppd.pid" and "stubborn-chat.pid"). The link process removes the pid
// file when it gets SIGTERM, as pppd does.
class PppdDialup : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* peer : {"office", "silent", "detached", "refused", "dialling", "stubborn"})
      folder_.write(std::string("peers/") + peer, "");
    const std::string run = folder_.path();
    const std::string script = "#!/bin/sh\n"
                               "echo \"$*\" >> '" + run + "/calls'\n"
                               "pidfile='" + run + "/ppp-'\"$5\"'.pid'\n"
                               "link() { (trap 'rm -f \"$pidfile\"; exit 0' TERM; while :; do sleep 0.05; done) &\n"
                               "  printf '%s\\n%s\\n' $! \"$1\" > \"$pidfile\"; }\n"
                               "case \"$2\" in\n"
                               "  office) link lo; exit 0;;\n"
                               "  silent) exec sleep 30;;\n"
                               "  detached) link ppp97; exit 0;;\n"
                               "  dialling) sleep 60 & chat=$!; echo $chat > '" + run + "/chat.pid'\n"
                               "    trap 'kill $chat; exit 5' TERM; while :; do sleep 0.05; done;;\n"
                               "  stubborn) trap '' TERM; echo $$ > '" + run + "/pppd.pid'\n"
                               "    (while :; do sleep 0.05; done) & echo $! > '" + run + "/stubborn-chat.pid'\n"
                               "    while :; do sleep 0.05; done;;\n"
                               "  *) exit 8;;\n"
                               "esac\n";
    program_ = folder_.write("pppd", script);
    ::chmod(program_.c_str(), 0755);
    PppdSettings settings;
    settings.program = program_;
    settings.peersFolder = folder_.file("peers");
    settings.runFolder = run;
    settings.linkUpTimeoutMs = 800;
    settings.stopGraceMs = 500;
    backend_ = MakePppdBackend(settings);
    SetRasBackend(backend_.get());
  }
  void TearDown() override { SetRasBackend(nullptr); }

  // The pid file of the link the latest call named.
  std::string pidFileOfLastLink() const {
    const std::string calls = folder_.read("calls");
    const std::size_t link = calls.rfind("linkname ");
    if (link == std::string::npos) return "";
    return folder_.file("ppp-" + calls.substr(link + 9, calls.find('\n', link) - link - 9) + ".pid");
  }

  // The link process removes its pid file once it took the SIGTERM.
  static bool goneWithinTwoSeconds(const std::string& pidFile) {
    struct stat st {};
    for (int i = 0; i < 40; ++i) {
      if (::stat(pidFile.c_str(), &st) != 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  static std::string lastError(const CRasServer& server) {
    char text[1025];
    server.GetLastRasError(text, 1024);
    return text;
  }

  testsupport::TempDir folder_;
  std::string program_;
  std::unique_ptr<IRasBackend> backend_;
};

TEST_F(PppdDialup, ALinkThatComesUpIsConnectedUntilItIsHungUp) {
  CRasServer server("office");
  ASSERT_TRUE(server.ConnectRAS()) << lastError(server);
  EXPECT_EQ(folder_.read("calls").rfind("call office updetach linkname terrak-", 0), 0u) << folder_.read("calls");
  const std::string pidFile = pidFileOfLastLink();
  struct stat st {};
  ASSERT_EQ(::stat(pidFile.c_str(), &st), 0);
  EXPECT_TRUE(server.DisconnectRAS());
  EXPECT_TRUE(goneWithinTwoSeconds(pidFile)) << "the link process got SIGTERM and went";
}

TEST_F(PppdDialup, APeerThatNeverComesUpIsNotConnectedAfterTheTimeOut) {
  for (const char* peer : {"silent", "detached"}) {
    const auto started = std::chrono::steady_clock::now();
    CRasServer server(peer);
    EXPECT_FALSE(server.ConnectRAS()) << peer;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << peer;
    EXPECT_NE(lastError(server).find("did not respond in a timely manner"), std::string::npos) << lastError(server);
  }
  // The detached pppd's link never came up: its link process was ended, not left behind.
  const std::string detachedPidFile = pidFileOfLastLink();
  EXPECT_NE(folder_.read("calls").find("call detached "), std::string::npos);
  EXPECT_TRUE(goneWithinTwoSeconds(detachedPidFile)) << detachedPidFile;

  CRasServer refused("refused");
  EXPECT_FALSE(refused.ConnectRAS());
  CRasServer unknown("elsewhere");
  EXPECT_FALSE(unknown.ConnectRAS());
  EXPECT_NE(lastError(unknown).find("phone book entry"), std::string::npos);
}

// A process that is gone or a zombie nobody has collected yet.
bool gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const std::size_t end = line.rfind(')');
  return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'Z';
}

// The process whose pid the file of the test's pppd holds has gone within two seconds.
bool processGoneWithinTwoSeconds(const std::string& pidFile) {
  long pid = 0;
  std::ifstream(pidFile) >> pid;
  if (pid <= 1) {
    ADD_FAILURE() << "no pid in " << pidFile;
    return false;
  }
  bool ended = false;
  for (int i = 0; i < 40 && !ended; ++i) {
    ended = gone(static_cast<pid_t>(pid));
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // A failing run leaves nothing of the test's own behind.
  if (!ended) ::kill(static_cast<pid_t>(pid), SIGKILL);
  return ended;
}

// A dial that times out ends pppd with SIGTERM, so it ends its connect script and the modem
// is free when the failure is reported; a pppd that ignores SIGTERM is killed after the grace,
// and its connect script with it.
TEST_F(PppdDialup, ADialThatTimesOutEndsPppdAndItsConnectScript) {
  CRasServer server("dialling");
  EXPECT_FALSE(server.ConnectRAS());
  EXPECT_NE(lastError(server).find("did not respond in a timely manner"), std::string::npos) << lastError(server);
  EXPECT_TRUE(processGoneWithinTwoSeconds(folder_.file("chat.pid"))) << "the connect script still dials";

  const auto started = std::chrono::steady_clock::now();
  CRasServer stubborn("stubborn");
  EXPECT_FALSE(stubborn.ConnectRAS());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "the grace is bounded";
  EXPECT_TRUE(processGoneWithinTwoSeconds(folder_.file("pppd.pid"))) << "pppd was killed";
  EXPECT_TRUE(processGoneWithinTwoSeconds(folder_.file("stubborn-chat.pid"))) << "its connect script still holds the modem";
}

TEST_F(PppdDialup, ConnectStatusLooksAtTheLink) {
  std::uint64_t handle = 0;
  ASSERT_EQ(backend_->Dial("office", handle), kRasOk);
  EXPECT_EQ(backend_->ConnectStatus(handle), kRasOk);
  // The link drops: the test's own link process ends and takes its pid file along.
  long linkPid = 0;
  std::ifstream(pidFileOfLastLink()) >> linkPid;
  ASSERT_GT(linkPid, 1);
  ::kill(static_cast<pid_t>(linkPid), SIGTERM);
  int status = kRasOk;
  for (int i = 0; i < 40 && status == kRasOk; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    status = backend_->ConnectStatus(handle);
  }
  EXPECT_EQ(status, kRasInvalidHandle) << "pppd gone, link gone";
  EXPECT_EQ(backend_->HangUp(handle), kRasOk);
  EXPECT_EQ(backend_->ConnectStatus(handle), kRasInvalidHandle);
}

}  // namespace
