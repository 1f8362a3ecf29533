/*
 * Dials, watches and ends PPP links by running pppd and reading the pid file it leaves. Dial
 * checks the entry against EnumEntries, starts pppd under a link name of its own and waits until
 * linkUp confirms the link; only then does the handle enter links_. HangUp and ConnectStatus turn
 * a handle back into that name through linkOf and reach pppd by its pid file, as no child object
 * outlives Dial. mutex_ guards links_ alone and is not held during any wait.
 */
#include "Components/Basics/PppdBackend.h"

#include "Components/Basics/ModemLines.h"
#include "platform/process/Clock.h"
#include "platform/process/EndProcess.h"
#include "platform/process/Launch.h"
#include "platform/process/WatchedChild.h"
#include "platform/process/Pidfd.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

#include <dirent.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t kPollMs = 100;

// A pid of 0 stands for a missing or unusable file. The interface stays empty when the file holds
// only a pid, and interfaceUp then gives false.
struct PidFile {
  pid_t pid = 0;
  std::string interface;
};

bool interfaceUp(const std::string& name) {
  // ifr_name holds IFNAMSIZ bytes with the terminating zero, so a name of that length or more is
  // refused before the copy; the zeroed request supplies the terminator.
  if (name.empty() || name.size() >= IFNAMSIZ) return false;
  const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  ifreq request{};
  std::memcpy(request.ifr_name, name.data(), name.size());
  const bool up = ::ioctl(probe, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_UP);
  ::close(probe);
  return up;
}

class PppdBackend : public IRasBackend {
 public:
  explicit PppdBackend(PppdSettings settings) : settings_(std::move(settings)) {}

  // A configured program counts as installed without being looked for; only the PATH search can
  // give an empty name here.
  bool Installed() override { return !program().empty(); }

  bool EnumDevices(std::vector<RasDevice>& devices) override {
    devices.clear();
    for (const ModemLine& line : ModemLines(kModemsKey)) devices.push_back({"modem", line.name});
    for (const ModemLine& line : ModemLines(kIsdnAdaptersKey)) devices.push_back({"isdn", line.name});
    return true;
  }

  bool EnumEntries(std::vector<std::string>& entries) override {
    entries.clear();
    DIR* folder = ::opendir(settings_.peersFolder.c_str());
    // A missing peers folder means no entries, not a failure.
    if (!folder) return true;
    while (const dirent* e = ::readdir(folder)) {
      const std::string name = e->d_name;
      struct stat st {};
      // The dot test drops "." and ".." as well as hidden files. stat follows symbolic links, so a
      // link to a regular file is listed too.
      if (name[0] != '.' && ::stat((settings_.peersFolder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        entries.push_back(name);
    }
    ::closedir(folder);
    std::sort(entries.begin(), entries.end());
    return true;
  }

  std::uint32_t Dial(const std::string& entry, std::uint64_t& handle) override {
    handle = 0;
    std::vector<std::string> entries;
    EnumEntries(entries);
    // The entry must equal a listed name, so one with a folder in it never reaches pppd's "call"
    // option.
    if (std::find(entries.begin(), entries.end(), entry) == entries.end()) return kRasEntryNotFound;
    const std::string pppd = program();
    if (pppd.empty()) return kRasNotInstalled;
    const std::uint64_t id = nextHandle_++;
    // The process id and the handle keep the pid files of different dials apart: process 1234's
    // first dial is "terrak-1234-1", with the pid file "/var/run/ppp-terrak-1234-1.pid" under the
    // default run folder.
    const std::string link = "terrak-" + std::to_string(::getpid()) + "-" + std::to_string(id);
    int error = 0;
    // pppd leads a process group of its own, which its connect script joins: ending the
    // attempt ends both, even a pppd that ignores SIGTERM and must be killed.
    const auto child = platform::process::WatchedChild::start({pppd, "call", entry, "updetach", "linkname", link}, {},
                                                              error, platform::process::WatchedChild::Group::Own);
    if (!child) return kRasNotInstalled;

    platform::process::Clock& clock = platform::process::clock();
    const std::uint64_t started = clock.tickMs();
    // One deadline covers both waits below: with 60000 ms, a pppd that exits after 45000 leaves
    // 15000 for the link to show as up.
    const auto timedOut = [&] { return clock.tickMs() - started >= settings_.linkUpTimeoutMs; };
    while (!child->ended() && !timedOut()) clock.sleepMs(kPollMs);
    if (!child->ended()) {
      // Never came up: the pppd still dialling or negotiating is ended, and with it the attempt.
      child->end(settings_.stopGraceMs);
      return kRasPppTimeout;
    }
    // A pppd ended by a signal fails the dial just as a non-zero exit does.
    if (!WIFEXITED(child->status()) || WEXITSTATUS(child->status()) != 0) return kRasDialFailed;
    // Exit 0 alone does not yield a handle: the link must first pass the same test that
    // ConnectStatus applies later.
    while (!linkUp(link)) {
      if (timedOut()) {
        // The child started above has already exited, so the detached pppd can only be reached
        // through its pid file.
        stop(link);
        return kRasPppTimeout;
      }
      clock.sleepMs(kPollMs);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    handle = id;
    links_[handle] = link;
    return kRasOk;
  }

  std::uint32_t HangUp(std::uint64_t handle) override {
    // The handle is dropped before the stop, so of two simultaneous calls one ends the link and
    // the other gets kRasInvalidHandle. The result is kRasOk even when pppd had already gone.
    const std::optional<std::string> link = linkOf(handle, Forget::Yes);
    if (!link) return kRasInvalidHandle;
    stop(*link);
    return kRasOk;
  }

  std::uint32_t ConnectStatus(std::uint64_t handle) override {
    const std::optional<std::string> link = linkOf(handle, Forget::No);
    // A dropped link reports kRasInvalidHandle too, but its handle stays in links_ until HangUp.
    return link && linkUp(*link) ? kRasOk : kRasInvalidHandle;
  }

  std::string ErrorText(std::uint32_t result) override {
    switch (result) {
      case kRasOk: return "";
      case kRasInvalidHandle: return "The handle is invalid.";
      case kRasEntryNotFound: return "The system could not find the phone book entry for this connection.";
      case kRasPortNotAvailable: return "The modem (or other connecting device) is already in use or is not configured properly.";
      case kRasNotInstalled: return "The Remote Access Service Manager could not start.";
      case kRasPppTimeout: return "The connection was terminated because the remote computer did not respond in a timely manner.";
      default: return "The connection could not be established (error " + std::to_string(result) + ").";
    }
  }

 private:
  enum class Forget { No, Yes };

  // The link name dialled for the handle, if it is one of ours; Forget::Yes drops the handle.
  std::optional<std::string> linkOf(std::uint64_t handle, Forget forget) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = links_.find(handle);
    if (found == links_.end()) return std::nullopt;
    std::string link = found->second;
    if (forget == Forget::Yes) links_.erase(found);
    return link;
  }

  std::string program() const {
    return settings_.program.empty() ? platform::process::findOnPath("pppd") : settings_.program;
  }

  std::string pidFilePath(const std::string& link) const { return settings_.runFolder + "/ppp-" + link + ".pid"; }

  PidFile readPidFile(const std::string& link) const {
    PidFile file;
    std::ifstream in(pidFilePath(link));
    long pid = 0;
    // kill treats 0 and negative ids as process groups or everything it may signal, and 1 is init,
    // so none of them is accepted as a pppd.
    if (!(in >> pid) || pid <= 1) return {};
    file.pid = static_cast<pid_t>(pid);
    in >> file.interface;
    return file;
  }

  bool linkUp(const std::string& link) const {
    const PidFile file = readPidFile(link);
    // Signal 0 only probes for the process. It also fails when this process may not signal pppd,
    // and such a link counts as down.
    return file.pid > 1 && ::kill(file.pid, 0) == 0 && interfaceUp(file.interface);
  }

  // Ends the pppd of the link (EndProcess.h) through a pidfd taken while the pid file still
  // names it, so that a stale file never signals another process that got the id.
  void stop(const std::string& link) const {
    const PidFile file = readPidFile(link);
    if (file.pid <= 1) return;
    const int pidfd = ::pidfd_open(file.pid, 0);
    if (pidfd < 0) return;
    if (readPidFile(link).pid == file.pid) platform::process::endProcess(pidfd, settings_.stopGraceMs);
    ::close(pidfd);
  }

  const PppdSettings settings_;
  // Starts at 1 because Dial gives 0 as the handle of a failed attempt. Failed attempts use up a
  // number as well.
  std::atomic<std::uint64_t> nextHandle_{1};
  std::mutex mutex_;
  std::map<std::uint64_t, std::string> links_;
};

}  // namespace

std::unique_ptr<IRasBackend> MakePppdBackend(const PppdSettings& settings) {
  return std::make_unique<PppdBackend>(settings);
}
