// A folder whose reading fails part way is told from a whole one: a listing of it is none,
// never the entries read before the failure.
#include "platform/fs/FolderListing.h"
#include "platform/fs/FolderReader.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A folder that cannot be read once it was opened: the network folder of a process that has
// ended since (its reading fails with EINVAL).
class FolderOfAnEndedProcess {
 public:
  FolderOfAnEndedProcess() : child_(::fork()) {
    if (child_ == 0) {
      ::pause();
      ::_exit(0);
    }
  }
  ~FolderOfAnEndedProcess() { end(); }
  std::string path() const { return "/proc/" + std::to_string(child_) + "/net"; }
  bool started() const { return child_ > 0; }
  void end() {
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
  }

 private:
  pid_t child_;
};

TEST(FolderReader, AReadingThatFailsIsNoEnd) {
  FolderOfAnEndedProcess folder;
  ASSERT_TRUE(folder.started());
  platform::fs::FolderReader reader(folder.path());
  ASSERT_FALSE(reader.unreadable());
  folder.end();
  std::string name;
  std::filesystem::file_type type;
  while (reader.next(name, type)) {
  }
  EXPECT_TRUE(reader.unreadable());
}

TEST(FolderReader, AWholeFolderIsReadable) {
  platform::fs::FolderReader reader("/proc/self/fd");
  std::string name;
  std::filesystem::file_type type;
  int entries = 0;
  while (reader.next(name, type)) ++entries;
  EXPECT_GT(entries, 0);
  EXPECT_FALSE(reader.unreadable());
}

}  // namespace
