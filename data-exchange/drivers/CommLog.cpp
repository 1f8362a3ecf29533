#include "data-exchange/drivers/CommLog.h"

#include "platform/process/Clock.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace drivers {

namespace {
constexpr std::size_t kLongestLine = 1000;
constexpr const char* kLogName = "VexaLogFile.txt";
}  // namespace

std::string formatLogLine(const std::string& tag, const std::string& text, long long tick) {
  if (tag.size() + text.size() > kLongestLine) return "*** line to long ***\r\n";
  std::string line = tag + ": [" + text;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  // GetTickCount printed with %d: the low 32 bits as a signed number.
  line += "] T: " + std::to_string(static_cast<int>(static_cast<unsigned>(tick))) + "\r\n";
  return line;
}

void CommLog::start(bool enabled, const std::string& folder) {
  stop();
  if (!enabled || folder.empty()) return;
  path_ = folder + "/" + kLogName;
  const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_APPEND, 0600);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

void CommLog::stop() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

CommLog::~CommLog() { stop(); }

bool CommLog::WriteLog(const char* tag, const char* text) {
  if (fd_ < 0 || text == nullptr) return false;
  const long long tick = static_cast<long long>(platform::process::clock().tickMs());
  const std::string line = formatLogLine(tag ? tag : "", text, tick);
  return ::write(fd_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

CommLog& commLog() {
  static CommLog log;
  return log;
}

}  // namespace drivers
