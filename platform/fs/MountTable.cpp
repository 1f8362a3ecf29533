#include "platform/fs/MountTable.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

namespace platform::fs {
namespace {

class SystemMountTable : public MountTableSource {
 public:
  ~SystemMountTable() override { close(); }

  bool changed() override {
    if (fd_ < 0 || pid_ != ::getpid() || namespaceOf() != namespace_) return reopen();
    pollfd watched{fd_, POLLPRI, 0};
    if (::poll(&watched, 1, 0) < 0) return true;
    return (watched.revents & (POLLPRI | POLLERR)) != 0;
  }

  std::optional<std::string> read() override {
    if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) < 0) return std::nullopt;
    std::string table;
    char buffer[16384];
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return std::nullopt;
      if (got == 0) return table;
      table.append(buffer, static_cast<std::size_t>(got));
    }
  }

 private:
  bool reopen() {
    close();
    fd_ = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
    pid_ = ::getpid();
    namespace_ = namespaceOf();
    return true;
  }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  // The mount namespace the process lives in: a test may move into one of its own.
  static std::pair<dev_t, ino_t> namespaceOf() {
    struct stat ns {};
    if (::stat("/proc/self/ns/mnt", &ns) != 0) return {};
    return {ns.st_dev, ns.st_ino};
  }

  int fd_ = -1;
  pid_t pid_ = 0;
  std::pair<dev_t, ino_t> namespace_{};
};

// A test's table: a small file, compared whole, since a file rewritten at once may keep its
// size and time.
class MountTableFile : public MountTableSource {
 public:
  explicit MountTableFile(std::string path) : path_(std::move(path)) {}

  bool changed() override {
    std::ifstream file(path_, std::ios::binary);
    std::ostringstream now;
    now << file.rdbuf();
    const bool differs = !read_ || now.str() != table_;
    table_ = now.str();
    read_ = true;
    return differs;
  }

  std::optional<std::string> read() override { return table_; }

 private:
  std::string path_;
  std::string table_;
  bool read_ = false;
};

// The table escapes blanks and the like as \ooo.
std::string unescapeMount(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string oct = field.substr(i + 1, 3);
      if (std::isdigit(static_cast<unsigned char>(oct[0]))) {
        out += static_cast<char>(std::strtol(oct.c_str(), nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

std::vector<MountEntry> entriesOf(const std::string& table) {
  std::vector<MountEntry> found;
  std::istringstream lines(table);
  std::string line;
  // A bounded line: the table is the kernel's or a test's, never a user's file.
  while (std::getline(lines, line)) {
    if (line.size() > 8192) continue;
    std::istringstream fields(line);
    MountEntry entry;
    if (!(fields >> entry.device >> entry.mountPoint >> entry.fsType)) continue;
    entry.device = unescapeMount(entry.device);
    entry.mountPoint = unescapeMount(entry.mountPoint);
    found.push_back(std::move(entry));
  }
  return found;
}

struct Cache {
  std::mutex mutex;
  std::unique_ptr<MountTableSource> source = systemMountTable();
  std::shared_ptr<const std::vector<MountEntry>> entries;
  bool unread = false;  // a change was signalled and its reading failed
  std::size_t reads = 0;
};

// Never destroyed: drives are asked for until the process ends. A cache left behind in a
// forked child stays reachable here.
Cache* shared = nullptr;
Cache* leftBehind = nullptr;

// A child forked while another thread held the lock would wait for it for ever (that thread
// is not in the child) and might find the table half changed: it starts a cache of its own.
void afterForkInChild() {
  if (shared->mutex.try_lock()) {
    shared->mutex.unlock();
    return;
  }
  leftBehind = std::exchange(shared, new Cache);
}

Cache& cache() {
  static const bool made = [] {
    shared = new Cache;
    ::pthread_atfork(nullptr, nullptr, afterForkInChild);
    return true;
  }();
  (void)made;
  return *shared;
}

}  // namespace

std::unique_ptr<MountTableSource> systemMountTable() { return std::make_unique<SystemMountTable>(); }

std::unique_ptr<MountTableSource> mountTableFile(std::string path) {
  return std::make_unique<MountTableFile>(std::move(path));
}

std::shared_ptr<const std::vector<MountEntry>> mountEntries() {
  Cache& c = cache();
  const std::lock_guard<std::mutex> lock(c.mutex);
  const bool changed = c.source->changed();
  if (changed || c.unread || !c.entries) {
    ++c.reads;
    const std::optional<std::string> table = c.source->read();
    c.unread = !table;
    if (table) c.entries = std::make_shared<const std::vector<MountEntry>>(entriesOf(*table));
    else if (!c.entries) c.entries = std::make_shared<const std::vector<MountEntry>>();
  }
  return c.entries;
}

std::size_t mountTableReads() {
  Cache& c = cache();
  const std::lock_guard<std::mutex> lock(c.mutex);
  return c.reads;
}

ScopedMountTableSource::ScopedMountTableSource(std::unique_ptr<MountTableSource> source) {
  Cache& c = cache();
  const std::lock_guard<std::mutex> lock(c.mutex);
  previous_ = std::exchange(c.source, std::move(source));
  c.entries.reset();
  c.unread = false;
}

ScopedMountTableSource::~ScopedMountTableSource() {
  Cache& c = cache();
  const std::lock_guard<std::mutex> lock(c.mutex);
  c.source = std::move(previous_);
  c.entries.reset();
  c.unread = false;
}

}  // namespace platform::fs
