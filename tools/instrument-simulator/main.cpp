// instrument-simulator: plays an instrument on the master end of a pseudo-terminal.
//
//   instrument-simulator --scenario FILE [--state-out FILE] [--transcript FILE] [--baud N]
//                        [--parent PID]
//
// Prints the slave device's path as its first line of output; a test registers that
// device as COMn. Ends on SIGTERM or SIGINT, or after a hang-up fault; then writes the
// changed state (to --state-out, else back to the scenario) and the transcript. Ends at
// once, writing nothing, when the process that started it (--parent, else its parent at
// start) ends.

#include "tools/instrument-simulator/AlignmentEngine.h"
#include "tools/instrument-simulator/Engine.h"
#include "tools/instrument-simulator/FileService.h"
#include "tools/instrument-simulator/UploadService.h"
#include "platform/fs/AtomicSave.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <cstdint>
#include <string>
#include <vector>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_stop{false};
std::atomic<bool> g_nextSession{false};

void onSignal(int) { g_stop = true; }
void onNextSession(int) { g_nextSession = true; }

std::uint64_t nowMs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::uint64_t>(t.tv_sec) * 1000u + static_cast<std::uint64_t>(t.tv_nsec) / 1'000'000u;
}

// The line runs at baud / 10 bytes per second both ways. Bytes go out on a schedule kept
// from when the line was last free, so the sleeps' overshoot does not add up; bytes that
// came in are taken only after their time on the line.
class PacedLine {
 public:
  explicit PacedLine(unsigned baud) : byteNs_(10'000'000'000LL / baud) {}

  void send(int fd, const std::string& bytes) {
    long long at = std::max(now(), sendFree_);
    for (char c : bytes) {
      at += byteNs_;
      sleepUntil(at);
      if (!putByte(fd, c)) break;
    }
    sendFree_ = at;
  }

  void received(std::size_t count) {
    receiveFree_ = std::max(now(), receiveFree_) + static_cast<long long>(count) * byteNs_;
    sleepUntil(receiveFree_);
  }

 private:
  // A full line holds the byte back, as the PC's flow control holds a real instrument back:
  // a byte given up would cut a record in a way no receiver can tell. Only the end of the
  // simulator or a line that is gone ends the wait.
  static bool putByte(int fd, char c) {
    while (!g_stop) {
      const ssize_t n = ::write(fd, &c, 1);
      if (n == 1) return true;
      if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
    }
    return false;
  }
  static long long now() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
  }
  static void sleepUntil(long long ns) {
    const timespec t{static_cast<time_t>(ns / 1'000'000'000LL), static_cast<long>(ns % 1'000'000'000LL)};
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
  }
  long long byteNs_;
  long long sendFree_ = 0;
  long long receiveFree_ = 0;
};


// Sends chunks in order; true when one of them hangs the line up.
bool sendChunks(int fd, const std::vector<simulator::AlignmentChunk>& chunks, PacedLine& line) {
  for (const simulator::AlignmentChunk& chunk : chunks) {
    if (chunk.pauseBeforeMs > 0) {
      timespec t{chunk.pauseBeforeMs / 1000, (chunk.pauseBeforeMs % 1000) * 1'000'000L};
      ::nanosleep(&t, nullptr);
    }
    line.send(fd, chunk.bytes);
    if (chunk.hangUp) return true;
  }
  return false;
}

std::string transcriptText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The road-alignment instrument: SIGUSR1 starts its next session. Its transcript is kept
// up to date while it runs, so a test can wait for what the PC answered.
bool runRoadAlignment(int master, simulator::AlignmentEngine& engine, PacedLine& line, const std::string& transcriptPath) {
  std::size_t written = 0;
  while (!g_stop) {
    if (!transcriptPath.empty() && engine.transcript().size() != written) {
      written = engine.transcript().size();
      platform::fs::atomicSave(transcriptPath, transcriptText(engine.transcript()), platform::fs::userDocument(platform::fs::readsNothing()));
    }
    bool hangUp = false;
    if (g_nextSession.exchange(false)) hangUp = sendChunks(master, engine.start(), line);
    pollfd p{master, POLLIN, 0};
    if (!hangUp && ::poll(&p, 1, 20) > 0) {
      char buffer[512];
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n > 0) hangUp = sendChunks(master, engine.feed(std::string(buffer, static_cast<std::size_t>(n))), line);
    }
    if (!hangUp) hangUp = sendChunks(master, engine.tick(nowMs()), line);
    if (hangUp) return true;
  }
  return false;
}

int usage() {
  std::fprintf(stderr,
               "usage: instrument-simulator --scenario FILE [--state-out FILE] [--transcript FILE] [--baud N] "
               "[--parent PID]\n");
  return 2;
}

// The simulator ends with the process that started it: a test that dies (a crash, a
// sanitizer's abort, a kill at its time-out) would otherwise leave it holding the test's
// output open, and whoever runs the test would wait for that output's end. Nobody is left to
// read its state then, so it is killed outright. A parent that ended before the request was
// made is caught by its id: the simulator then has another parent already.
bool endsWithParent(pid_t parent) {
  return ::prctl(PR_SET_PDEATHSIG, SIGKILL, 0UL, 0UL, 0UL) == 0 && ::getppid() == parent;
}

}  // namespace

int main(int argc, char** argv) {
  pid_t parent = ::getppid();
  std::string scenarioPath, stateOut, transcriptPath;
  unsigned baud = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--scenario") scenarioPath = value;
    else if (key == "--state-out") stateOut = value;
    else if (key == "--transcript") transcriptPath = value;
    else if (key == "--baud") baud = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
    else if (key == "--parent") parent = static_cast<pid_t>(std::strtol(value.c_str(), nullptr, 10));
    else return usage();
  }
  if (scenarioPath.empty()) return usage();
  if (!endsWithParent(parent)) {
    std::fprintf(stderr, "instrument-simulator: the process that started it has ended\n");
    return 1;
  }
  std::string text;
  const platform::fs::Result read = platform::fs::readFile(scenarioPath, text, std::size_t{16} << 20);
  if (!read) {
    std::fprintf(stderr, "instrument-simulator: %s\n", read.error.c_str());
    return 1;
  }
  nlohmann::json scenario = nlohmann::json::parse(text, nullptr, false);
  if (scenario.is_discarded() || !scenario.is_object()) {
    std::fprintf(stderr, "instrument-simulator: %s: not a JSON object\n", scenarioPath.c_str());
    return 1;
  }
  if (baud == 0) baud = scenario.value("baud", 9600u);
  if (baud == 0) baud = 9600;
  const std::string personality = scenario.value("personality", std::string());
  const bool roadAlignment = personality == "road-alignment";
  // The level: one line for the ASCII set and the file service, one at a time, and one
  // transcript in the order things happened.
  const bool level = personality == "level";
  std::unique_ptr<simulator::UploadService> upload;
  if (!roadAlignment && scenario.contains("upload"))
    upload = std::make_unique<simulator::UploadService>(
        scenario["upload"], scenario.value("fileService", nlohmann::json::object()));
  if (upload && scenario.contains("ascii")) upload->answerAscii(scenario["ascii"]);
  std::unique_ptr<simulator::FileService> files;
  if (!roadAlignment && !upload && scenario.contains("fileService"))
    files = std::make_unique<simulator::FileService>(scenario["fileService"]);
  if (level && files) files->setExclusiveLine(true);
  std::vector<std::string> merged;
  std::size_t engineSeen = 0, filesSeen = 0;
  simulator::Engine engine(roadAlignment ? nlohmann::json::object() : scenario);
  simulator::AlignmentEngine alignment(roadAlignment ? std::move(scenario) : nlohmann::json::object());
  PacedLine line(baud);
  // The pacer's sleeps end when a byte's time on the line is over; the default 50 µs timer
  // slack would lengthen every turnaround the simulated instrument makes.
  ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    std::perror("instrument-simulator: pseudo-terminal");
    return 1;
  }
  const char* slaveName = ::ptsname(master);
  // Keeps the slave side alive while the driver opens and closes the port.
  const int keeper = ::open(slaveName, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios raw{};
  ::tcgetattr(keeper, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(keeper, TCSANOW, &raw);
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  // Set before the device is announced: a test may ask for a session right after.
  std::signal(SIGUSR1, onNextSession);
  std::printf("%s\n", slaveName);
  std::fflush(stdout);

  std::signal(SIGTERM, onSignal);
  std::signal(SIGINT, onSignal);
  std::signal(SIGPIPE, SIG_IGN);
  if (roadAlignment && runRoadAlignment(master, alignment, line, transcriptPath)) {
    ::close(master);
    ::close(keeper);
    master = -1;
  }
  while (!roadAlignment && !g_stop) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    char buffer[512];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) continue;
    line.received(static_cast<std::size_t>(n));
    const std::string incoming(buffer, static_cast<std::size_t>(n));
    simulator::EngineOutput out;
    if (upload) {
      out = upload->feed(incoming);
    } else if (files) {
      const bool heldBefore = files->connected();
      simulator::Routed routed = files->feed(incoming);
      out = routed.out;
      if (!routed.asciiBytes.empty() && !out.hangUp) {
        if (level && (heldBefore || files->connected())) {
          files->refuseAscii(routed.asciiBytes);
        } else {
          const simulator::EngineOutput ascii = engine.feed(routed.asciiBytes);
          out.bytes += ascii.bytes;
          out.hangUp = ascii.hangUp;
        }
      }
      if (level) {
        merged.insert(merged.end(), files->transcript().begin() + static_cast<std::ptrdiff_t>(filesSeen),
                      files->transcript().end());
        merged.insert(merged.end(), engine.transcript().begin() + static_cast<std::ptrdiff_t>(engineSeen),
                      engine.transcript().end());
        filesSeen = files->transcript().size();
        engineSeen = engine.transcript().size();
      }
    } else {
      out = engine.feed(incoming);
    }
    line.send(master, out.bytes);
    if (out.hangUp) {
      ::close(master);
      ::close(keeper);
      master = -1;
      break;
    }
  }
  if (master >= 0) ::close(master);

  std::vector<std::string> lines = roadAlignment ? alignment.transcript() : engine.transcript();
  nlohmann::json state = roadAlignment ? alignment.state() : engine.state();
  if (files) {
    if (level) lines = merged;
    else lines.insert(lines.end(), files->transcript().begin(), files->transcript().end());
    state["fileService"] = files->state();
  }
  if (upload) {
    lines.insert(lines.end(), upload->transcript().begin(), upload->transcript().end());
    nlohmann::json uploadState = upload->state();
    state["fileService"] = uploadState["fileService"];
    uploadState.erase("fileService");
    state["upload"] = uploadState;
    if (!upload->asciiState().is_null()) state["ascii"] = upload->asciiState();
  }
  const std::string transcript = transcriptText(lines);
  bool ok = true;
  if (!transcriptPath.empty()) ok = static_cast<bool>(platform::fs::atomicSave(transcriptPath, transcript, platform::fs::userDocument(platform::fs::readsNothing()))) && ok;
  // Received bytes are kept escaped (StoredBytes.h); should any other value hold bytes that
  // are no UTF-8, it is written with U+FFFD rather than ending the simulator unwritten.
  const std::string stateText = state.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  ok = static_cast<bool>(platform::fs::atomicSave(stateOut.empty() ? scenarioPath : stateOut, stateText + "\n", platform::fs::userDocument(platform::fs::readsNothing()))) && ok;
  return ok ? 0 : 1;
}
