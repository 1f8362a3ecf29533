// Deleting name-space items: asked first, exactly the item, to the freedesktop.org trash
// or for good; refused paths are never asked about. Renames and names the user may give.

#include "Nvx/Dll/shell/NvxShellDelete.h"
#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "Nvx/Dll/shell/NvxShellTrash.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/MountTable.h"
#include "platform/process/Clock.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/QtPromptPort.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <sys/mount.h>

namespace {

using platform::prompt::Answer;

// Each test gets a temporary folder with drive C: mapped to its "c" subfolder and the user's data
// folder redirected to "data", so what goes to the trash can be looked up under data/Trash. The
// tree C:\Old\inner\job.tesk is there from the start.
class ShellDeleteTest : public ::testing::Test {
 protected:
  ShellDeleteTest() : dataHome("XDG_DATA_HOME", dir.path() + "/data"), drive('C', dir.path() + "/c") {
    std::filesystem::create_directories(dir.path() + "/c/Old/inner");
    std::ofstream(dir.path() + "/c/Old/inner/job.tesk") << "1";
  }
  // The status is that of the entry itself, so a symbolic link counts even if its target is gone.
  // The overload with an error code does not throw for a missing path, and errors other than "not
  // found" count as existing.
  bool exists(const std::string& relative) const {
    std::error_code error;
    return std::filesystem::symlink_status(dir.path() + "/" + relative, error).type() !=
           std::filesystem::file_type::not_found;
  }
  // This member must stay first: the environment variable and the drive below are built from its
  // path, and they are undone before the folder is removed.
  testsupport::TempDir dir;
  testsupport::ScopedEnv dataHome;
  platform::fs::ScopedDrive drive;
  platform::prompt::ScriptedPrompt prompt;
};

TEST_F(ShellDeleteTest, DeleteAsksThenTrashesWithARecord) {
  // The answer has to be queued beforehand, because the question is asked and answered inside the
  // delete call.
  prompt.queue(Answer::Yes);
  ASSERT_TRUE(NvxShellDeleteItem("C:\\Old", TRUE, nullptr));
  EXPECT_EQ(prompt.shownIds(), std::vector<unsigned>{IDS_NVX_SHELL_TRASH_QUESTION});
  EXPECT_NE(prompt.shown().at(0).text.find("C:\\Old"), std::string::npos);
  EXPECT_FALSE(exists("c/Old"));
  EXPECT_TRUE(exists("data/Trash/files/Old/inner/job.tesk"));
  // The record lies in the info folder under the trashed item's name with ".trashinfo" added.
  std::ifstream info(dir.path() + "/data/Trash/info/Old.trashinfo");
  std::string header, path, date;
  std::getline(info, header);
  std::getline(info, path);
  std::getline(info, date);
  EXPECT_EQ(header, "[Trash Info]");
  // The record holds the Linux path of the item, not its drive-letter path.
  EXPECT_EQ(path, "Path=" + dir.path() + "/c/Old");
  // The time differs from run to run, so just the key at the start of the line is compared.
  EXPECT_EQ(date.rfind("DeletionDate=", 0), 0u);
  EXPECT_EQ(NvxTrashedNames(), std::vector<std::string>{"Old"});
}

TEST_F(ShellDeleteTest, ASecondItemOfTheSameNameGetsItsOwnTrashName) {
  prompt.queue(Answer::Yes);
  ASSERT_TRUE(NvxShellDeleteItem("C:\\Old", TRUE, nullptr));
  // The new folder is made without "inner". Finding "inner" under files/Old afterwards shows that
  // the first item was not overwritten or merged with the second.
  std::filesystem::create_directories(dir.path() + "/c/Old");
  prompt.queue(Answer::Yes);
  ASSERT_TRUE(NvxShellDeleteItem("C:\\Old", TRUE, nullptr));
  EXPECT_TRUE(exists("data/Trash/files/Old/inner"));
  EXPECT_TRUE(exists("data/Trash/files/Old.2"));
  EXPECT_TRUE(exists("data/Trash/info/Old.2.trashinfo"));
}

TEST_F(ShellDeleteTest, ChineseNamesArePercentEncodedInTheRecord) {
  std::filesystem::create_directories(dir.path() + "/c/测量");
  prompt.queue(Answer::Yes);
  ASSERT_TRUE(NvxShellDeleteItem("C:\\测量", TRUE, nullptr));
  std::ifstream info(dir.path() + "/data/Trash/info/测量.trashinfo");
  std::string header, path;
  std::getline(info, header);
  std::getline(info, path);
  // The two characters are written as their UTF-8 bytes, three for each, while the slashes stay as
  // they are. The name of the record file itself is not encoded.
  EXPECT_EQ(path, "Path=" + dir.path() + "/c/%E6%B5%8B%E9%87%8F");
}

// The question names a folder held in GBK bytes by its characters.
TEST_F(ShellDeleteTest, TheQuestionNamesAGbkFolderAsItReads) {
  // The two bytes are one character in GBK but are not valid UTF-8, so the name on disk and the
  // text of the question differ in their bytes.
  std::filesystem::create_directories(dir.path() + "/c/gbk\xD6\xD0");
  for (BOOL undo : {TRUE, FALSE}) {
    // Without clearing, the second round would still hold the question of the first and the count
    // below would be 2.
    prompt.clear();
    prompt.queue(Answer::No);
    EXPECT_FALSE(NvxShellDeleteItem("C:\\gbk\xD6\xD0", undo, nullptr));
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_NE(prompt.shown().at(0).text.find("C:\\gbk中"), std::string::npos) << prompt.shown().at(0).text;
  }
  EXPECT_TRUE(exists("c/gbk\xD6\xD0"));
}

TEST_F(ShellDeleteTest, ShiftDeleteAsksThenRemovesForGood) {
  prompt.queue(Answer::Yes);
  ASSERT_TRUE(NvxShellDeleteItem("C:\\Old", FALSE, nullptr));
  // Deleting for good asks a different question from the one for the trash, so the user can tell
  // them apart.
  EXPECT_EQ(prompt.shownIds(), std::vector<unsigned>{IDS_NVX_SHELL_DELETE_QUESTION});
  EXPECT_FALSE(exists("c/Old"));
  EXPECT_FALSE(exists("data/Trash/files/Old"));
}

TEST_F(ShellDeleteTest, NoKeepsEverything) {
  // Both ways of deleting, to the trash and for good, must respect a No.
  for (BOOL undo : {TRUE, FALSE}) {
    prompt.queue(Answer::No);
    EXPECT_FALSE(NvxShellDeleteItem("C:\\Old", undo, nullptr));
  }
  EXPECT_TRUE(exists("c/Old/inner/job.tesk"));
  EXPECT_FALSE(exists("data/Trash/files/Old"));
}

TEST_F(ShellDeleteTest, PermanentDeleteOfALinkKeepsItsTarget) {
  // The link points to a folder with a file in it. A delete that followed the link would take
  // job.tesk with it, which the last check would notice.
  std::filesystem::create_directory_symlink(dir.path() + "/c/Old", dir.path() + "/c/ToOld");
  prompt.queue(Answer::Yes);
  ASSERT_TRUE(NvxShellDeleteItem("C:\\ToOld", FALSE, nullptr));
  EXPECT_FALSE(exists("c/ToOld"));
  EXPECT_TRUE(exists("c/Old/inner/job.tesk"));
}

TEST_F(ShellDeleteTest, RefusedPathsAreNeverAskedAbout) {
  // The list holds the empty path, name-space items, drive roots, paths ending in "." or "..", a
  // missing item and a drive that is not mapped. "C:\Old\.." matters because it leads back to the
  // root of the drive.
  for (const char* path : {"", "::{RecycleBin}", "::{MyComputer}\\C:", "C:\\", "C:", "C:\\Old\\..", "C:\\Old\\.",
                           "C:\\Missing", "Q:\\Old"}) {
    EXPECT_FALSE(NvxShellCanDelete(path)) << path;
    // The delete is called even though the check before it said no, so it has to refuse by itself
    // and not rely on its caller.
    EXPECT_FALSE(NvxShellDeleteItem(path, FALSE, nullptr)) << path;
  }
  EXPECT_TRUE(prompt.shown().empty());
  EXPECT_TRUE(exists("c/Old/inner/job.tesk"));
}

// Many files at once: one question that counts them and fits the screen, then the work off
// the window's thread, with a progress window whose Cancel stops it; the rest is kept.
TEST_F(ShellDeleteTest, ManyFilesAreAskedAboutOnceAndCancelKeepsTheRest) {
  constexpr int kFiles = 5000;
  constexpr std::size_t kHeldAt = 100;
  std::filesystem::create_directories(dir.path() + "/c/Many");
  std::vector<std::string> paths;
  for (int n = 0; n < kFiles; ++n) {
    const std::string name = "p" + std::to_string(n) + ".tesk";
    std::ofstream(dir.path() + "/c/Many/" + name);
    paths.push_back("C:\\Many\\" + name);
  }
  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock(clock);
  // Real message boxes are used here, since the position and size of the question are measured.
  platform::ui::QtPromptPort boxes;
  testsupport::ModalScripts answers;
  std::string question;
  QRect box;
  // The counters keep running totals, so the cost up to the question is taken as a difference from
  // these values.
  const std::size_t readsBefore = platform::fs::mountTableReads();
  const std::size_t resolvesBefore = platform::fs::wholeTextResolves();
  std::size_t readsToTheQuestion = 0;
  std::size_t resolvesToTheQuestion = 0;
  answers.add([&](QWidget& window) {
    auto* message = qobject_cast<QMessageBox*>(&window);
    ASSERT_NE(message, nullptr);
    // The counters are read while the question is open, before a file has gone, so that the
    // deleting itself does not add to them.
    readsToTheQuestion = platform::fs::mountTableReads() - readsBefore;
    resolvesToTheQuestion = platform::fs::wholeTextResolves() - resolvesBefore;
    question = message->text().toStdString();
    box = message->frameGeometry();
    // Pressing Yes comes last because it closes the box, whose text and geometry are needed above.
    message->button(QMessageBox::Yes)->click();
  });
  // The worker waits at an item until Cancel was pressed (a bounded wait: no Cancel, no hold).
  std::mutex mutex;
  std::condition_variable pressed;
  bool cancelled = false;
  QTimer poll;
  // The timer fires on the window's thread while the delete call is still running, which is how
  // the test can reach the progress window at all.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<QProgressDialog*>(window);
      // The flag can be read here without the lock because this thread is the one that writes it.
      if (!progress || !progress->isVisible() || cancelled) continue;
      QPushButton* cancel = progress->findChild<QPushButton*>();
      ASSERT_NE(cancel, nullptr);
      // The click comes before the flag is set. In the other order the worker could wake and go
      // past the held item before Cancel was registered, and the number of deleted files would no
      // longer be fixed.
      QTest::mouseClick(cancel, Qt::LeftButton);
      const std::lock_guard<std::mutex> lock(mutex);
      cancelled = true;
      pressed.notify_all();
    }
  });
  poll.start(5);
  const int gone = NvxShellDeleteItems(paths, FALSE, nullptr, [&](std::size_t done) {
    if (done != kHeldAt) return;
    std::unique_lock<std::mutex> lock(mutex);
    // The condition also covers a press that came before the wait began, and early wake-ups. After
    // 60 seconds the work goes on, so a missing Cancel fails the checks below and does not hang
    // the test.
    pressed.wait_for(lock, std::chrono::seconds(60), [&] { return cancelled; });
  });
  poll.stop();
  EXPECT_EQ(answers.shown(), 1) << "one question";
  // The number is shown with a thousands separator.
  EXPECT_NE(question.find("5,000"), std::string::npos) << question;
  EXPECT_LE(readsToTheQuestion, 1u) << "the mount table was read at most once for all the items";
  EXPECT_LE(resolvesToTheQuestion, 2u) << "the items' folder was resolved once, not each item's path whole";
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(box)) << "the question fits the screen";
  EXPECT_TRUE(cancelled) << "a progress window offered Cancel";
  // The worker is held when the count is 100 and Cancel arrives during the hold, so 100 files are
  // gone and 5000 - 100 = 4900 must be left.
  EXPECT_EQ(gone, static_cast<int>(kHeldAt)) << "Cancel stopped the work at the item in hand";
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() + "/c/Many")) kept += entry.is_regular_file();
  EXPECT_EQ(kept, kFiles - gone) << "the rest is kept";
}

// The kernel's table, counting how often the drive map asks whether it changed.
class CountedMountTable : public platform::fs::MountTableSource {
 public:
  // The counter belongs to the test and is held by reference, because the table object is handed
  // over and the number is still read afterwards. The counter must outlive this object.
  explicit CountedMountTable(std::size_t& asked) : asked_(asked) {}
  bool changed() override {
    ++asked_;
    // The answer comes from the system's own table, so counting does not change what the drive map
    // sees.
    return system_->changed();
  }
  std::optional<std::string> read() override { return system_->read(); }

 private:
  std::size_t& asked_;
  std::unique_ptr<platform::fs::MountTableSource> system_ = platform::fs::systemMountTable();
};

// Files named by their bytes (a file dialog's rows, all of one folder) are asked about with the
// drive map looked at for their folder, not once a file: up to the question, 20 files and 400
// cost the same, and the question counts exactly the files (answered No, all are kept).
TEST_F(ShellDeleteTest, FilesOfOneFolderLookAtTheDriveMapOnceForTheirFolder) {
  std::vector<std::size_t> asked;
  // The two sizes are compared with each other and not with a fixed number: a cost per file would
  // show as a difference of 380 looks or more.
  for (const int count : {20, 400}) {
    const std::string folder = dir.path() + "/c/Rows" + std::to_string(count);
    std::filesystem::create_directories(folder);
    platform::ui::ListedRows files{std::filesystem::path(folder)};
    for (int n = 0; n < count; ++n) {
      const std::string name = "p" + std::to_string(n) + ".tesk";
      std::ofstream(folder + "/" + name) << n;
      // The identity is taken after the file is written, since it is read from the file on disk.
      files.add(QByteArray::fromStdString(name), platform::fs::identityOf(folder + "/" + name));
    }
    // It is declared before the table that refers to it, so it is destroyed after that table.
    std::size_t looks = 0;
    platform::fs::ScopedMountTableSource table(std::make_unique<CountedMountTable>(looks));
    prompt.clear();
    prompt.queue(Answer::No);
    // Looks made while the table was put in place do not belong to the delete, so counting starts
    // again here.
    looks = 0;
    EXPECT_EQ(NvxShellDeleteFiles(files, FALSE, nullptr), 0);
    asked.push_back(looks);
    ASSERT_EQ(prompt.shown().size(), 1u) << count;
    // Both counts are below 1000, so the plain digits can be searched for without a separator.
    EXPECT_NE(prompt.shown().front().text.find(std::to_string(count)), std::string::npos) << prompt.shown().front().text;
    for (std::size_t row = 0; row < files.size(); ++row)
      EXPECT_TRUE(std::filesystem::exists(files.file(row).path())) << files.file(row).path();
  }
  EXPECT_EQ(asked[0], asked[1]) << "the drive map was looked at once a file";
}

// The progress counts the items gone, not those tried: of items alternating between a
// folder and a read-only volume, only the folder's go, and with the work held at an item the
// progress shows the number of files gone from the folder.
TEST_F(ShellDeleteTest, TheProgressShowsTheShareGone) {
  constexpr int kPairs = 300;
  constexpr std::size_t kHeldAt = 200;
  const std::string volume = dir.path() + "/c/Kept";
  testsupport::SmallTmpfs tmpfs(volume, "size=64k");
  // Mounting a file system needs rights that the host may not give, so the test is skipped there
  // and does not fail.
  if (!tmpfs.mounted()) GTEST_SKIP() << "no tmpfs of our own: " << tmpfs.why();
  std::filesystem::create_directories(dir.path() + "/c/Many");
  std::vector<std::string> paths;
  for (int n = 0; n < kPairs; ++n) {
    const std::string name = "p" + std::to_string(n) + ".tesk";
    std::ofstream(dir.path() + "/c/Many/" + name);
    std::ofstream(volume + "/" + name);
    // The two folders take turns, so any even number of items tried holds as many from the one as
    // from the other.
    paths.push_back("C:\\Many\\" + name);
    paths.push_back("C:\\Kept\\" + name);
  }
  // The volume turns read-only after its files are made; earlier, they could not have been
  // written.
  ASSERT_EQ(::mount(nullptr, volume.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  auto filesIn = [&](const std::string& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) count += entry.is_regular_file();
    return count;
  };
  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock(clock);
  prompt.queue(Answer::Yes);
  // The worker waits at an item until the progress was read (a bounded wait).
  std::mutex mutex;
  std::condition_variable read;
  bool seen = false;
  int shown = -1;
  int goneThen = -1;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<QProgressDialog*>(window);
      // A window that still stands at zero is passed over, and once a value has been recorded
      // later ticks leave it alone.
      if (!progress || !progress->isVisible() || seen || progress->value() <= 0) continue;
      const std::lock_guard<std::mutex> lock(mutex);
      shown = progress->value();
      // The number gone is counted from the folder itself, which gives a figure independent of the
      // one the progress window shows.
      goneThen = kPairs - filesIn(dir.path() + "/c/Many");
      seen = true;
      read.notify_all();
    }
  });
  poll.start(5);
  const int gone = NvxShellDeleteItems(paths, FALSE, nullptr, [&](std::size_t done) {
    // This number counts items tried, refused ones included, unlike the value shown in the
    // progress window.
    if (done != kHeldAt) return;
    std::unique_lock<std::mutex> lock(mutex);
    read.wait_for(lock, std::chrono::seconds(60), [&] { return seen; });
  });
  poll.stop();
  ASSERT_TRUE(seen) << "a progress window counted";
  // Of 200 items tried, 100 came from the folder and 100 from the read-only volume, so 100 are
  // gone.
  EXPECT_EQ(goneThen, static_cast<int>(kHeldAt / 2));
  EXPECT_EQ(shown, goneThen) << "the progress shows the files gone";
  EXPECT_EQ(gone, kPairs);
  EXPECT_EQ(filesIn(volume), kPairs) << "the read-only volume's files are kept";
  // One question is asked for the whole lot, and one message at the end covers the files that
  // stayed.
  EXPECT_EQ(prompt.shownIds(), (std::vector<unsigned>{IDS_NVX_SHELL_DELETE_MANY_QUESTION, IDS_NVX_SHELL_MANY_NOT_DELETED}));
}

// Nobody to ask (a host without a prompt port): the delete questions take No.
class UnansweredQuestion : public ShellDeleteTest {
 protected:
  // Built after the base fixture's prompt, this takes its place for the test and is undone before
  // that prompt is destroyed.
  platform::prompt::ScopedPort nobody{nullptr};
};

TEST_F(UnansweredQuestion, ADeleteNobodyAnswersKeepsTheFolder) {
  EXPECT_FALSE(NvxShellDeleteItem("C:\\Old", FALSE, nullptr)) << "Shift+Delete, for good";
  EXPECT_EQ(NvxShellDeleteItems({"C:\\Old"}, TRUE), 0) << "Delete, to the trash";
  EXPECT_TRUE(exists("c/Old/inner/job.tesk"));
  EXPECT_FALSE(exists("data/Trash/files/Old"));
  // The scripted prompt was not reached, so the No did not come from it.
  EXPECT_TRUE(prompt.shown().empty());
}

struct NameCase {
  const char* name;
  const char* text;
  bool plain;
};

class PlainNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlainNameTest, NamesThatStayInTheirFolder) {
  EXPECT_EQ(NvxIsPlainItemName(GetParam().text), GetParam().plain);
}

// Both kinds of slash are refused, as are "." and "..", but a leading dot is fine. The GBK cases
// show that bytes must be read as characters: in "\x81\\" the backslash byte is the second half of
// one character, while "\xb2\xe2" is already complete and the backslash after it is a separator.
INSTANTIATE_TEST_SUITE_P(Names, PlainNameTest,
                         ::testing::Values(NameCase{"Plain", "Line 1", true}, NameCase{"Chinese", "测量", true},
                                           NameCase{"Empty", "", false}, NameCase{"Slash", "a/b", false},
                                           NameCase{"Backslash", "a\\b", false}, NameCase{"Dot", ".", false},
                                           NameCase{"DotDot", "..", false}, NameCase{"Hidden", ".hidden", true},
                                           NameCase{"GbkCharacterEndingIn0x5C", "\x81\\.tesk", true},
                                           NameCase{"GbkThenABackslash", "\xb2\xe2\\b", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The length is given because a string built from the bare literal would end at the NUL and be
// "a", a plain name.
TEST(PlainNameNul, ANulIsRefused) { EXPECT_FALSE(NvxIsPlainItemName(std::string("a\0b", 3))); }

TEST(RenameNoReplaceTest, AnExistingNameIsNeverReplaced) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.path() + "/a");
  std::filesystem::create_directories(dir.path() + "/b/keep");
  EXPECT_FALSE(NvxRenameNoReplace(dir.path() + "/a", dir.path() + "/b"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/b/keep"));
  // The refused rename left its source in place, so the same folder can now be moved to a free
  // name.
  EXPECT_TRUE(NvxRenameNoReplace(dir.path() + "/a", dir.path() + "/c"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/c"));
}

TEST(FolderEntriesTest, HiddenAndNonFoldersOnlyWhenAsked) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.path() + "/f/Sub");
  std::filesystem::create_directories(dir.path() + "/f/.cache");
  std::ofstream(dir.path() + "/f/job.tesk") << "1";
  // A link to a folder is listed as a non-folder, so it is missing when just folders are asked
  // for.
  std::filesystem::create_directory_symlink(dir.path() + "/f/Sub", dir.path() + "/f/LinkToSub");
  // On Linux this is one folder with a backslash in its name. It appears in none of the listings
  // below.
  std::filesystem::create_directories(dir.path() + "/f/Sub\\Deep");
  auto names = [&](bool nonFolders, bool hidden) {
    std::vector<std::string> result;
    const auto entries = NvxListFolderEntries(dir.path() + "/f", nonFolders, hidden);
    for (const NvxFolderEntry& entry : entries.value())
      result.push_back(entry.name);
    // The file system gives entries in no fixed order. Sorting goes by bytes, which puts "Sub"
    // before "job.tesk".
    std::sort(result.begin(), result.end());
    return result;
  };
  EXPECT_EQ(names(false, false), std::vector<std::string>{"Sub"});
  EXPECT_EQ(names(false, true), (std::vector<std::string>{".cache", "Sub"}));
  EXPECT_EQ(names(true, false), (std::vector<std::string>{"LinkToSub", "Sub", "job.tesk"}));
  // A folder that cannot be read gives no value at all, which is different from the empty list of
  // an empty folder.
  EXPECT_FALSE(NvxListFolderEntries(dir.path() + "/none", true, true));
  EXPECT_TRUE(NvxFolderHasSomethingToDisplay(dir.path() + "/f", false));
  EXPECT_FALSE(NvxFolderHasSomethingToDisplay(dir.path() + "/f/Sub", true));
}

// A folder whose only entries hold a backslash shows nothing when opened: the question whether
// it has something to show says No, as its listing does.
TEST(FolderEntriesTest, NamesTheListingLeavesOutAreNothingToDisplay) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.path() + "/f/Sub\\Deep");
  std::ofstream(dir.path() + "/f/a\\b.txt") << "1";
  // The listing succeeds and is empty: both entries have a backslash in their names and are left
  // out, though hidden entries and non-folders are asked for.
  EXPECT_TRUE(NvxListFolderEntries(dir.path() + "/f", true, true).value().empty());
  EXPECT_FALSE(NvxFolderHasSomethingToDisplay(dir.path() + "/f", false));
  EXPECT_FALSE(NvxFolderHasSomethingToDisplay(dir.path() + "/f", true));
  // These two bytes are one GBK character whose second byte equals a backslash. The name holds no
  // separator, so the folder now has something to show.
  std::filesystem::create_directories(dir.path() + "/f/\x81\x5c");
  EXPECT_TRUE(NvxFolderHasSomethingToDisplay(dir.path() + "/f", false));
}

}  // namespace
