#include "data-exchange/drivers/CommLog.h"

#include "platform/fs/AppendFile.h"
#include "platform/fs/AtomicSave.h"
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
  // Begun afresh as a new empty file in the old one's place, never the old one emptied (a
  // hard link to it keeps its bytes), then appended to through platform/fs's append. A link,
  // another user's file, a FIFO or a file another program holds is left alone: no log.
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && (S_ISLNK(st.st_mode) || st.st_uid != ::geteuid())) return;
  const platform::fs::Result begun =
      platform::fs::atomicSave(path_, "", platform::fs::intoFolder(platform::fs::readsNothing()));
  if (!begun) return;
  platform::fs::AppendFile log(path_, platform::fs::appendingTo(platform::fs::readsNothing()));
  fd_ = log.release();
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
