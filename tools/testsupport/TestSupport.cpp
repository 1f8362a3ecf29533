/*
 * Gives tests surroundings they can change: temporary folders, environment variables, a
 * pseudo-terminal, a file size limit and user folders apart from the real ones. The scoped helpers
 * set something up in their constructor and undo it in their destructor, so nested ones that touch
 * the same setting have to end in reverse order. useOwnUserFolders() stands apart: it acts for the
 * rest of the process and hands its folder to child processes through the environment.
 */
#include "tools/testsupport/TestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {
std::string makeTempFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/terrak-test-XXXXXX";
  // mkdtemp writes the chosen name over the six X characters, so pattern then holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed: " + std::string(std::strerror(errno)));
  return pattern;
}
}  // namespace

TempDir::TempDir() : path_(makeTempFolder()) {}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
  std::string full = file(name);
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + full);
  return full;
}

// A missing file reads as an empty string, unlike write(), which throws on failure.
std::string TempDir::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

ScopedEnv::ScopedEnv(const std::string& name, const std::string& value) : name_(name) {
  const char* old = std::getenv(name.c_str());
  // A variable that was unset has to be told from one set to nothing: the destructor removes the
  // first and restores the second.
  hadOld_ = old != nullptr;
  if (old) old_ = old;
  ::setenv(name.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (hadOld_)
    ::setenv(name_.c_str(), old_.c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

ScopedHome::ScopedHome() : home_("HOME", dir_.path()), config_("XDG_CONFIG_HOME", dir_.file(".config")) {
  std::filesystem::create_directories(dir_.file("Documents"));
}

ScopedRegistry::ScopedRegistry()
    : registryDir_(dir_.path() + "/registry"),
      windowsDir_(dir_.path() + "/windows"),
      registryEnv_("TERRAK_REGISTRY_DIR", registryDir_),
      windowsEnv_("TERRAK_WINDOWS_DIR", windowsDir_) {
  std::filesystem::create_directories(registryDir_);
  std::filesystem::create_directories(windowsDir_);
}

PtyPair::PtyPair() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
    throw std::runtime_error("cannot open a pseudo-terminal: " + std::string(std::strerror(errno)));
  char name[128];
  if (::ptsname_r(master_, name, sizeof name) != 0) throw std::runtime_error("ptsname failed");
  // Kept open for the life of the pair: on Linux the master's reads fail with EIO once the last
  // slave descriptor is closed, which could happen whenever the code under test closes its end.
  slaveKeeper_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios tio{};
  // Raw mode passes bytes through unchanged; the usual terminal settings would echo input and
  // translate line ends.
  if (slaveKeeper_ >= 0 && ::tcgetattr(slaveKeeper_, &tio) == 0) {
    ::cfmakeraw(&tio);
    ::tcsetattr(slaveKeeper_, TCSANOW, &tio);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  slavePath_ = linkFolder_.file("pts" + std::filesystem::path(name).filename().string());
  if (::symlink(name, slavePath_.c_str()) != 0) {
    // The destructor does not run for an object whose constructor throws, so both descriptors are
    // closed here, after the message has taken errno.
    const std::string why = "cannot link " + slavePath_ + " to " + name + ": " + std::strerror(errno);
    if (slaveKeeper_ >= 0) ::close(slaveKeeper_);
    closeMaster();
    throw std::runtime_error(why);
  }
}

PtyPair::~PtyPair() {
  // The name goes while the number is still this pair's.
  ::unlink(slavePath_.c_str());
  if (slaveKeeper_ >= 0) ::close(slaveKeeper_);
  closeMaster();
}

void PtyPair::closeMaster() {
  // Swapping in -1 means that a second call finds nothing to close and cannot hit a number reused
  // by another file.
  const int fd = master_.exchange(-1);
  if (fd >= 0) ::close(fd);
}

void PtyPair::writeMaster(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      // The master is non-blocking, so a full buffer shows as EAGAIN: wait up to 100 ms for room,
      // then try the rest again.
      pollfd p{master_, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else {
      throw std::runtime_error("pty write failed: " + std::string(std::strerror(errno)));
    }
  }
}

// Returns once count bytes have come or the time is up, so the result may be shorter than count
// and the caller has to check its size. The deadline is fixed at the start: with 1000 ms, a first
// piece after 300 ms leaves 700 ms for the rest.
std::string PtyPair::readMaster(std::size_t count, int timeoutMs) {
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (out.size() < count) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[4096];
    ssize_t n = ::read(master_, buf, std::min(sizeof buf, count - out.size()));
    if (n > 0) out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

namespace {

// The process's own folder: under $TMPDIR, or /tmp where a test made $TMPDIR unusable for the
// process it starts (that child still needs its locks somewhere); empty when neither works.
std::string makeRuntimeFolder() {
  for (const char* base : {static_cast<const char*>(std::getenv("TMPDIR")), "/tmp"}) {
    if (base == nullptr || *base == '\0') continue;
    std::string pattern = std::string(base) + "/terrak-run-XXXXXX";
    if (::mkdtemp(pattern.data())) return pattern;
  }
  return {};
}

// A test process that another one started (a death test's child) keeps the folders of the one
// that started it.
constexpr const char* kInheritedFolders = "TERRAK_TEST_USER_FOLDERS";

// Removed after main returned (static objects go last), by the process that made it only: a
// forked child that exits normally, or a test process started by another, leaves it to the
// one that made it.
class RuntimeFolder {
 public:
  RuntimeFolder() : owner_(::getpid()) {
    const char* inherited = std::getenv(kInheritedFolders);
    std::error_code ec;
    if (inherited && *inherited && std::filesystem::is_directory(inherited, ec)) {
      path_ = inherited;
      // No process sees 0 as its own id, so the destructor's comparison fails and the inherited
      // folder stays.
      owner_ = 0;
      return;
    }
    path_ = makeRuntimeFolder();
  }
  ~RuntimeFolder() {
    std::error_code ec;
    if (!path_.empty() && ::getpid() == owner_) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  pid_t owner_;
};

}  // namespace

void useOwnUserFolders() {
  // Static, so a second call reuses the folder and its removal waits for the process to exit.
  static const RuntimeFolder runtime;
  if (runtime.path().empty()) {
    std::fprintf(stderr, "test support: no folders of its own could be made: %s\n", std::strerror(errno));
    std::exit(1);
  }
  const std::string home = runtime.path() + "/home";
  std::error_code ec;
  std::filesystem::create_directories(home + "/.config", ec);
  std::filesystem::create_directories(home + "/.local/share", ec);
  std::filesystem::create_directories(home + "/.cache", ec);
  ::setenv(kInheritedFolders, runtime.path().c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
  ::unsetenv("TERRAK_WINDOWS_DIR");
  ::unsetenv("TERRAK_REGISTRY_DIR");
}

bool flockHeldElsewhere(const std::string& lockPath) {
  const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + lockPath + ": " + std::strerror(errno));
  // A flock lock belongs to the open file, not to the process, so a lock this very process holds
  // through another open counts as held too. When the lock is won here, closing the descriptor
  // gives it back.
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return !free;
}

std::string testdataPath(const std::string& relative) { return std::string(TERRAK_TESTDATA_DIR) + "/" + relative; }

std::string artifactPath(const std::string& name) {
  std::string dir = TERRAK_ARTIFACT_DIR;
  std::filesystem::create_directories(dir);
  return dir + "/" + name;
}

FileSizeLimit::FileSizeLimit(unsigned long long limit) {
  struct rlimit normal {};
  if (::getrlimit(RLIMIT_FSIZE, &normal) != 0) return;
  normalSoft_ = normal.rlim_cur;
  normalHard_ = normal.rlim_max;
  // With the signal ignored, a write past the limit fails with EFBIG instead of ending the
  // process.
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  changed_ = true;
  struct rlimit small = normal;
  // Lowering the soft limit alone lets an unprivileged process raise it again in the destructor.
  small.rlim_cur = static_cast<rlim_t>(limit);
  ok_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  if (!changed_) return;
  struct rlimit normal {};
  normal.rlim_cur = static_cast<rlim_t>(normalSoft_);
  normal.rlim_max = static_cast<rlim_t>(normalHard_);
  ::setrlimit(RLIMIT_FSIZE, &normal);
  // Restored after the limit, so that no write in between meets the small limit with the previous
  // handler in force.
  std::signal(SIGXFSZ, previousHandler_);
}

}  // namespace testsupport
