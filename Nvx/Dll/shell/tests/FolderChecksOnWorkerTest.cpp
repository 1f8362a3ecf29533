// The worker that tells whether a big folder has something to display: a folder asked for
// again while it is being read is read again, so the answer kept is the folder's last state.

#include "Nvx/Dll/shell/NvxFolderChecksOnWorker.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include <utility>

namespace {

constexpr std::size_t kFiles = 60000;

// The name the folder lists first: a reading under way has passed its place.
std::string FirstListed(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  std::string first;
  while (const dirent* entry = dir ? ::readdir(dir) : nullptr) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    first = entry->d_name;
    break;
  }
  if (dir) ::closedir(dir);
  return first;
}

TEST(FolderChecksOnWorker, AFolderChangedWhileBeingReadIsReadAgainWhenAskedAgain) {
  testsupport::TempDir dir;
  const std::string big = dir.path() + "/Big";
  ASSERT_EQ(::mkdir(big.c_str(), 0700), 0);
  for (std::size_t n = 0; n < kFiles; ++n) {
    const int fd = ::open((big + "/p" + std::to_string(n) + ".tesk").c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd >= 0) ::close(fd);
  }
  // The folder made below takes the place of the first name listed.
  const std::string first = FirstListed(big);
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(::unlink((big + "/" + first).c_str()), 0);

  QObject owner;
  std::size_t answers = 0;
  CNvxFolderChecksOnWorker checks(&owner, [&](const std::string&, bool, bool) { ++answers; });
  checks.Start(big, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(::mkdir((big + "/" + first).c_str(), 0700), 0);
  checks.Start(big, false);

  QElapsedTimer waited;
  waited.start();
  while (checks.LastAnswer(big, false) != std::optional<bool>(true) && waited.elapsed() < 10000) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(checks.LastAnswer(big, false), std::optional<bool>(true)) << "the folder made during the reading is found";
  EXPECT_GE(answers, 1u);
}

// An answer about folders only says nothing about files: a big folder of files has no folder
// to show, and has something to show where files count.
TEST(FolderChecksOnWorker, AnAnswerHoldsOnlyForTheQuestionAsked) {
  testsupport::TempDir dir;
  const std::string big = dir.path() + "/Files";
  ASSERT_EQ(::mkdir(big.c_str(), 0700), 0);
  for (std::size_t n = 0; n < 100; ++n) {
    const int fd = ::open((big + "/p" + std::to_string(n) + ".tesk").c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd >= 0) ::close(fd);
  }
  QObject owner;
  std::vector<std::pair<bool, bool>> answers;  // non-folders too, has something
  CNvxFolderChecksOnWorker checks(&owner, [&](const std::string&, bool nonFolders, bool has) {
    answers.emplace_back(nonFolders, has);
  });
  checks.Start(big, false);
  QElapsedTimer waited;
  waited.start();
  while (!checks.LastAnswer(big, false) && waited.elapsed() < 10000) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(checks.LastAnswer(big, false), std::optional<bool>(false));
  EXPECT_EQ(checks.LastAnswer(big, true), std::nullopt) << "nothing was asked about files";
  checks.Start(big, true);
  while (!checks.LastAnswer(big, true) && waited.elapsed() < 10000) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(checks.LastAnswer(big, true), std::optional<bool>(true));
  EXPECT_EQ(checks.LastAnswer(big, false), std::optional<bool>(false));
  EXPECT_EQ(answers, (std::vector<std::pair<bool, bool>>{{false, false}, {true, true}}));
}

}  // namespace
