#include "platform/process/Launch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform::process {

namespace {

std::string currentFolder() {
  std::string buffer(PATH_MAX, '\0');
  if (!::getcwd(buffer.data(), buffer.size())) return {};
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

// A relative program is found from the caller's folder, as CreateProcess did, even when
// the child starts in another working folder.
std::string absoluteProgram(const std::string& program) {
  if (program.empty() || program[0] == '/') return program;
  return currentFolder() + "/" + program;
}

LaunchResult failure(const std::string& program, const std::string& reason) {
  LaunchResult result;
  result.ok = false;
  result.error = "cannot start " + program + ": " + reason;
  return result;
}

// Checks what exec would refuse, so the message can say why before anything is started.
bool checkProgram(const std::string& path, std::string& why) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) {
    why = std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    why = "it is a folder";
    return false;
  }
  if (::access(path.c_str(), X_OK) != 0) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

class SpawnSetup {
 public:
  SpawnSetup() {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawnattr_init(&attr_);
  }
  ~SpawnSetup() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
  posix_spawn_file_actions_t* actions() { return &actions_; }
  posix_spawnattr_t* attr() { return &attr_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

std::vector<char*> argumentVector(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

enum class Session { Same, Own };

// Starts the child; on success pid holds it. Output, when given, receives standard output
// and error of the child.
LaunchResult spawn(const std::string& program, const std::vector<std::string>& args,
                   const std::string& workingFolder, int outputFd, Session session, pid_t& pid) {
  const std::string path = absoluteProgram(program);
  std::string why;
  if (!checkProgram(path, why)) return failure(program, why);
  if (!workingFolder.empty()) {
    struct stat st{};
    if (::stat(workingFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      return failure(program, "the working folder " + workingFolder + " does not exist");
  }
  SpawnSetup setup;
  if (!workingFolder.empty()) ::posix_spawn_file_actions_addchdir_np(setup.actions(), workingFolder.c_str());
  if (outputFd >= 0) {
    ::posix_spawn_file_actions_adddup2(setup.actions(), outputFd, STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(setup.actions(), outputFd, STDERR_FILENO);
    ::posix_spawn_file_actions_addopen(setup.actions(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  // A descriptor the caller left inheritable (a serial port, a lock) must not stay open in
  // the child: the port would look busy and the lock held for as long as the child runs.
  ::posix_spawn_file_actions_addclosefrom_np(setup.actions(), STDERR_FILENO + 1);
  // A started tool is a program of its own: it outlives the launcher and its terminal.
  if (session == Session::Own) ::posix_spawnattr_setflags(setup.attr(), POSIX_SPAWN_SETSID);
  auto argv = argumentVector(program, args);
  const int rc = ::posix_spawn(&pid, path.c_str(), setup.actions(), setup.attr(), argv.data(), environ);
  if (rc != 0) return failure(program, std::strerror(rc));
  return {};
}

int waitForChild(pid_t pid, int& status) {
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, 0);
    if (done == pid) return 0;
    if (done < 0 && errno != EINTR) return errno;
  }
}

}  // namespace

LaunchResult startDetached(const std::string& program, const std::vector<std::string>& args,
                           const std::string& workingFolder) {
  pid_t pid = 0;
  LaunchResult result = spawn(program, args, workingFolder, -1, Session::Own, pid);
  if (!result) return result;
  // The launcher does not wait for its tools, but an unreaped child would stay a zombie
  // for as long as the launcher runs; a detached thread collects it.
  std::thread([pid] {
    int status = 0;
    waitForChild(pid, status);
  }).detach();
  return result;
}

LaunchResult run(const std::string& program, const std::vector<std::string>& args, bool captureOutput,
                 const std::string& workingFolder) {
  int pipeFds[2] = {-1, -1};
  if (captureOutput && ::pipe2(pipeFds, O_CLOEXEC) != 0)
    return failure(program, std::string("cannot make a pipe for its output: ") + std::strerror(errno));

  pid_t pid = 0;
  LaunchResult result = spawn(program, args, workingFolder, captureOutput ? pipeFds[1] : -1, Session::Same, pid);
  if (captureOutput) ::close(pipeFds[1]);
  if (!result) {
    if (captureOutput) ::close(pipeFds[0]);
    return result;
  }

  if (captureOutput) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
      if (n > 0) {
        result.output.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        break;
      }
    }
    ::close(pipeFds[0]);
  }

  int status = 0;
  if (const int err = waitForChild(pid, status); err != 0) {
    result.ok = false;
    result.error = "cannot wait for " + program + ": " + std::strerror(err);
    return result;
  }
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.ok = false;
    result.exitCode = 128 + WTERMSIG(status);
    result.error = program + " was ended by signal " + std::to_string(WTERMSIG(status));
  }
  return result;
}

std::string executablePath() {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  buffer.resize(static_cast<std::size_t>(n));
  return buffer;
}

std::string executableFolder() {
  const std::string path = executablePath();
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return currentFolder();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string findOnPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  const std::string folders = path ? path : "/usr/bin:/bin";
  std::size_t begin = 0;
  while (begin <= folders.size()) {
    const std::size_t end = std::min(folders.find(':', begin), folders.size());
    const std::string folder = folders.substr(begin, end - begin);
    struct stat st {};
    const std::string candidate = folder + "/" + program;
    if (!folder.empty() && ::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    begin = end + 1;
  }
  return {};
}

}  // namespace platform::process
