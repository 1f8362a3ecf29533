// Opening and saving format files that are no ordinary files, or that this user may not
// read or write: each message's headline says what the trouble is (a special file is no
// missing file), names the file and says why in the program's language, and shows no line
// number where no line was read.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DraloFixture.h"
#include "format/editor/DraloDoc.h"
#include "platform/fs/DiskFile.h"

namespace dralo::test {
namespace {

constexpr uid_t kNobody = 65534;

class FileErrorsTest : public DraloAppTest {
 protected:
  CDraloDoc* OpenFixture() {
    EXPECT_NE(app_->OpenDocumentFile(WriteFixtureFormat()), nullptr);
    const auto documents = EditDocuments();
    return documents.empty() ? nullptr : documents.front();
  }

  // The one message shown by act: its number and text.
  std::pair<unsigned, std::string> OnlyMessage(const std::function<void()>& act) {
    prompt_.clear();
    act();
    if (prompt_.shown().size() != 1) {
      ADD_FAILURE() << prompt_.shown().size() << " messages";
      return {0, ""};
    }
    return {prompt_.shown().front().stringId, prompt_.shown().front().text};
  }

  // Runs act as an unprivileged user in a child process (the tests run as root, whom no
  // permission stops) and answers the one message it showed, "number|text".
  std::string AsUnprivilegedUser(const std::function<void()>& act) {
    int result[2];
    if (::pipe(result) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(result[0]);
      std::string answer = "cannot drop privileges";
      if (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) {
        const auto [id, text] = OnlyMessage(act);
        answer = std::to_string(id) + "|" + text;
      }
      [[maybe_unused]] const ssize_t written = ::write(result[1], answer.data(), answer.size());
      ::_exit(0);
    }
    ::close(result[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = ::read(result[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
    ::close(result[0]);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return answer;
  }

  // Special files of the test's own, in its suite folder.
  std::string MakeFifo(const std::string& name) {
    const std::string path = suite_.file(name);
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }
  std::string MakeFolder(const std::string& name) {
    const std::string path = suite_.file(name);
    EXPECT_EQ(::mkdir(path.c_str(), 0700), 0);
    return path;
  }
  std::string MakeDevice(const std::string& name) {
    const std::string path = suite_.file(name);
    EXPECT_EQ(::mknod(path.c_str(), S_IFCHR | 0600, ::makedev(1, 3)), 0) << "the test needs to make a device node";
    return path;
  }
};

// The headlines of a file that could not be read at all: one that is not there is not found,
// an empty one is no format file, any other (a special file, a folder, one too large or not
// readable for this user) could not be loaded. The reason below speaks the program's language.
constexpr unsigned kNotFound = 1122;       // "文件没找到。"
constexpr unsigned kLoadError = 1146;      // "文件加载错误。"
constexpr unsigned kNoFormatFile = 1203;   // "无效的格式文件。\n版本或文件类型无效。"

void ExpectNoLineNumber(const std::string& text) {
  EXPECT_EQ(text.find("(行:"), std::string::npos) << text;
  EXPECT_EQ(text.find("错误在行"), std::string::npos) << text;
}

TEST_F(FileErrorsTest, OpeningSpecialFilesNamesTheFileAndTheReason) {
  ASSERT_TRUE(Start());
  const std::string sparse = suite_.file("huge.frt");
  {
    const int fd = ::open(sparse.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{17} << 20), 0);
    ::close(fd);
  }
  const struct {
    std::string path;
    unsigned message;
    const char* reason;
  } cases[] = {
      {MakeFifo("pipe.frt"), kLoadError, "它是FIFO（命名管道），不是普通文件"},
      {MakeDevice("device.frt"), kLoadError, "它是字符设备，不是普通文件"},
      {MakeFolder("folder.frt"), kLoadError, "它是文件夹，不是普通文件"},
      {sparse, kLoadError, "大于此类文件最多可有的 16777216 字节"},
      {suite_.write("empty.frt", ""), kNoFormatFile, "文件是空的"},
      {suite_.file("missing.frt"), kNotFound, "没有那个文件或目录"},
  };
  for (const auto& c : cases) {
    const auto [id, text] = OnlyMessage([&] { EXPECT_EQ(app_->OpenDocumentFile(c.path), nullptr) << c.path; });
    EXPECT_EQ(id, c.message) << c.path;
    EXPECT_NE(text.find(platform::fs::shownPath(c.path)), std::string::npos) << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    ExpectNoLineNumber(text);
    EXPECT_TRUE(EditDocuments().empty());
  }

  // A file this user may not read.
  const std::string locked = WriteFixtureFormat("locked.frt");
  ASSERT_EQ(::chmod(locked.c_str(), 0600), 0);
  ASSERT_EQ(::chmod(suite_.file("").c_str(), 0755), 0);
  const std::string answer = AsUnprivilegedUser([&] { app_->OpenDocumentFile(locked); });
  EXPECT_EQ(answer.rfind("1146|文件加载错误。", 0), 0u) << answer;
  EXPECT_NE(answer.find(platform::fs::shownPath(locked)), std::string::npos) << answer;
  EXPECT_NE(answer.find("权限不够"), std::string::npos) << answer;
}

TEST_F(FileErrorsTest, SavingOntoSpecialFilesOrIntoAReadOnlyFolderNamesTheFileAndTheReason) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenFixture();
  ASSERT_NE(document, nullptr);
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {MakeFifo("pipe.frt"), "它是FIFO（命名管道），不是普通文件"},
      {MakeDevice("device.frt"), "它是字符设备，不是普通文件"},
  };
  for (const auto& c : cases) {
    const auto [id, text] = OnlyMessage([&] { EXPECT_FALSE(document->OnSaveDocument(c.path)); });
    EXPECT_EQ(id, 1113u) << text;
    EXPECT_NE(text.find("不能保存格式文件！"), std::string::npos) << text;
    EXPECT_NE(text.find(platform::fs::shownPath(c.path)), std::string::npos) << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    ExpectNoLineNumber(text);
    struct stat st {};
    ASSERT_EQ(::lstat(c.path.c_str(), &st), 0);
    EXPECT_FALSE(S_ISREG(st.st_mode)) << "the special file stays what it was";
  }

  const std::string folder = suite_.file("read-only");
  ASSERT_EQ(::mkdir(folder.c_str(), 0555), 0);
  ASSERT_EQ(::chmod(suite_.file("").c_str(), 0755), 0);
  const std::string target = folder + "/new.frt";
  const std::string answer = AsUnprivilegedUser([&] { document->OnSaveDocument(target); });
  EXPECT_EQ(answer.rfind("1113|", 0), 0u) << answer;
  EXPECT_NE(answer.find(platform::fs::shownPath(target)), std::string::npos) << answer;
  EXPECT_NE(answer.find("权限不够"), std::string::npos) << answer;
  ExpectNoLineNumber(answer);
  struct stat st {};
  EXPECT_NE(::stat(target.c_str(), &st), 0);
}

}  // namespace
}  // namespace dralo::test
