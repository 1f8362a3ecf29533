// The file-name dialog on a folder of 100,000 files, run modally: the folder fills while a
// timer on the window's thread keeps firing, with a progress window whose Abort ends the
// filling; Ctrl+A then selects every file and names them in the file-name field, and a
// delete of them all takes every name out of the field.

#include <gtest/gtest.h>
#include <QTest>

#include "FolderTreeFixture.h"
#include "SelectFilenameRun.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/dialogs/NvxDialogProgress.h"
#include "Nvx/Dll/shell/NvxFolderContentView.h"
#include "Nvx/Dll/shell/NvxSelectFilenameDlgCV.h"
#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "platform/fs/MountTable.h"
#include "platform/process/Clock.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/text/Gbk.h"
#include "platform/ui/ProgramLook.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 100000;

// The big folder, made once for the suite: T:\Big, and T:\Empty beside it.
class SelectFilenameLargeFolderTest : public FolderTreeFixture {
 protected:
  static void SetUpTestSuite() {
    big = std::make_unique<testsupport::TempDir>();
    MakeFiles(big->path() + "/Big");
    std::filesystem::create_directories(big->path() + "/Empty");
  }
  // A folder of kFiles empty files named p0.tesk, p1.tesk and so on.
  static void MakeFiles(const std::string& folder) {
    std::filesystem::create_directories(folder);
    for (int n = 0; n < kFiles; ++n) {
      const int fd = ::open((folder + "/p" + std::to_string(n) + ".tesk").c_str(), O_WRONLY | O_CREAT, 0600);
      if (fd >= 0) ::close(fd);
    }
  }
  static void TearDownTestSuite() { big.reset(); }
  void SetUp() override { NvxSetProfilePath(registry.windowsDir() + "/Nvx220.INI"); }
  void TearDown() override { NvxSetProfilePath(""); }

  static std::string FolderPath(const char* path) {
    std::string folder;
    EXPECT_TRUE(NvxShellHelper::ConvertPathToFolderPath(path, folder));
    return folder;
  }
  // An open dialog for many files at T:\Empty.
  static void Prepare(CNvxSelectFilenameDlgCV& dialog) {
    dialog.m_aStyles.bOpen = TRUE;
    dialog.m_aStyles.wMaxFiles = 0xFFFF;
    dialog.m_aStyles.strFolder = FolderPath("T:\\Empty");
  }
  static CNvxFolderContentView* View(CNvxSelectFilenameDlgCV& dialog) {
    return dynamic_cast<CNvxFolderContentView*>(dialog.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_CONTENT));
  }
  // The progress window of a filling, when one is shown.
  static CNvxDialogProgress* Progress() {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* progress = dynamic_cast<CNvxDialogProgress*>(window); progress && progress->isVisible()) return progress;
    return nullptr;
  }
  // A timer on the window's thread that counts its ticks, moves the process clock on by
  // 100 ms a tick (the progress window opens after a while of the clock) and runs onTick.
  struct Ticker {
    explicit Ticker(platform::process::ManualClock& clock, std::function<void()> onTick = {}) {
      QObject::connect(&timer, &QTimer::timeout, [this, &clock, onTick] {
        ++ticks;
        clock.advanceMs(100);
        if (Progress()) progressSeen = true;
        if (onTick) onTick();
      });
      timer.start(5);
    }
    QTimer timer;
    int ticks = 0;
    bool progressSeen = false;
  };
  // Opens the big folder and presses Abort once the filling's progress window offers it: the
  // progress window's caption then, nullopt where Abort was never offered.
  std::optional<QString> OpenBigFolderAndAbort(CNvxSelectFilenameDlgCV& d) {
    std::optional<QString> caption;
    Ticker ticker(clock, [&] {
      CNvxDialogProgress* progress = Progress();
      if (caption || !progress || !progress->AbortButton()) return;
      caption = progress->windowTitle();
      QTest::mouseClick(progress->AbortButton()->widget(), Qt::LeftButton);
    });
    d.GetTree()->SetFolderPath(FolderPath("T:\\Big"));
    return caption;
  }

  static inline std::unique_ptr<testsupport::TempDir> big;
  platform::fs::ScopedDrive t{'T', big->path()};
  testsupport::ScopedRegistry registry;
  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock{clock};
};

TEST_F(SelectFilenameLargeFolderTest, TheFolderFillsWhileTheWindowsTimerKeepsFiringAndCtrlASelectsAll) {
  CNvxSelectFilenameDlgCV dialog;
  Prepare(dialog);
  RunSelectFilename(dialog, [&](CNvxSelectFilenameDlgCV& d) {
    Ticker ticker(clock);
    ASSERT_TRUE(d.GetTree()->SetFolderPath(FolderPath("T:\\Big")));
    ticker.timer.stop();
    EXPECT_EQ(View(d)->GetListCtrl().GetItemCount(), kFiles);
    EXPECT_GT(ticker.ticks, 10) << "the window's thread served its timer while the folder filled";
    EXPECT_TRUE(ticker.progressSeen) << "a progress window showed the filling";
    EXPECT_EQ(Progress(), nullptr) << "and closed with it";

    QAbstractItemView* list = View(d)->GetListCtrl().CurrentView();
    list->setFocus();
    const std::size_t readsBefore = platform::fs::mountTableReads();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_LE(platform::fs::mountTableReads() - readsBefore, 1u) << "the mount table was read at most once for all the names";
    const QString names = qobject_cast<QLineEdit*>(d.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_FILENAME))->text();
    EXPECT_TRUE(names.startsWith("\"p")) << "the field names the selected files";
    EXPECT_GT(names.count('"'), 2000);
    d.reject();
  });
}

TEST_F(SelectFilenameLargeFolderTest, AbortEndsTheFillingWithWhatWasRead) {
  CNvxSelectFilenameDlgCV dialog;
  Prepare(dialog);
  RunSelectFilename(dialog, [&](CNvxSelectFilenameDlgCV& d) {
    ASSERT_TRUE(OpenBigFolderAndAbort(d)) << "Abort was offered";
    EXPECT_LT(View(d)->GetListCtrl().GetItemCount(), kFiles) << "the filling ended at Abort";
    EXPECT_EQ(Progress(), nullptr);
    ASSERT_TRUE(d.GetTree()->SetFolderPath(FolderPath("T:\\Empty"))) << "the dialog goes on";
    EXPECT_EQ(View(d)->GetListCtrl().GetItemCount(), 0);
    d.reject();
  });
}

// The file-name dialog opened on the big folder: the dialog shows before its list fills,
// the filling serves the window's timer all along (the ticks see the progress grow in many
// steps), and the list ends whole.
TEST_F(SelectFilenameLargeFolderTest, ADialogOpenedOnTheFolderShowsAtOnceAndFillsAfterwards) {
  CNvxSelectFilenameDlgCV dialog;
  Prepare(dialog);
  dialog.m_aStyles.strFolder = FolderPath("T:\\Big");
  RunSelectFilename(dialog, [&](CNvxSelectFilenameDlgCV& d) {
    EXPECT_EQ(View(d)->GetListCtrl().GetItemCount(), 0) << "the dialog shows before its folder fills";
    std::set<int> progressSeen;
    Ticker ticker(clock, [&] {
      if (CNvxDialogProgress* progress = Progress(); progress && progress->ProgressBar())
        progressSeen.insert(progress->ProgressBar()->value());
    });
    // A generous bound on the filling, not a speed test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return View(d)->GetListCtrl().GetItemCount() == kFiles && !Progress(); }, 240000));
    ticker.timer.stop();
    EXPECT_GT(progressSeen.size(), 20u) << "the timer fired all through the filling";
    EXPECT_FALSE(View(d)->IsListPartial());
    d.reject();
  });
}

// Abort while the entries are being made: the list holds the folder's first entries in name
// order, and says it holds only part of the folder.
TEST_F(SelectFilenameLargeFolderTest, AbortLeavesTheFirstEntriesAndSaysTheListIsPartial) {
  constexpr int kAbortAfter = 2000;
  CNvxSelectFilenameDlgCV dialog;
  Prepare(dialog);
  dialog.m_aStyles.strFolder = FolderPath("T:\\Big");
  RunSelectFilename(dialog, [&](CNvxSelectFilenameDlgCV& d) {
    bool aborted = false;
    Ticker ticker(clock, [&] {
      CNvxDialogProgress* progress = Progress();
      if (aborted || !progress || !progress->AbortButton() || !progress->ProgressBar()) return;
      if (progress->ProgressBar()->value() < kAbortAfter) return;
      aborted = true;
      QTest::mouseClick(progress->AbortButton()->widget(), Qt::LeftButton);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return aborted && !Progress(); }, 240000));
    ticker.timer.stop();
    ASSERT_TRUE(aborted) << "Abort was offered";
    CNvxFolderContentView* view = View(d);
    const int listed = view->GetListCtrl().GetItemCount();
    EXPECT_GE(listed, kAbortAfter);
    EXPECT_LT(listed, kFiles) << "the filling ended at Abort";
    EXPECT_TRUE(view->IsListPartial()) << "the list says it holds part of the folder";
    std::vector<std::string> names;
    for (int n = 0; n < kFiles; ++n) names.push_back("p" + std::to_string(n) + ".tesk");
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return platform::text::compareNoCase(a, b) < 0; });
    std::set<std::string> first(names.begin(), names.begin() + listed);
    std::set<std::string> shown;
    for (int row = 0; row < listed; ++row) shown.insert(view->GetScreenItemData(row).strDisplayName);
    EXPECT_EQ(shown, first) << "the first entries in name order";
    ASSERT_TRUE(d.GetTree()->SetFolderPath(FolderPath("T:\\Empty"))) << "the dialog goes on";
    EXPECT_FALSE(view->IsListPartial());
    d.reject();
  });
}

// In a Chinese program the filling's progress window and the note of a list left partial by
// Abort read in Chinese.
TEST_F(SelectFilenameLargeFolderTest, InAChineseProgramTheFillingAndItsPartialListReadInChinese) {
  platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::Chinese);
  CNvxSelectFilenameDlgCV dialog;
  Prepare(dialog);
  std::optional<QString> caption;
  QStringList notes;
  RunSelectFilename(dialog, [&](CNvxSelectFilenameDlgCV& d) {
    caption = OpenBigFolderAndAbort(d);
    ASSERT_TRUE(caption) << "Abort was offered";
    ASSERT_TRUE(View(d)->IsListPartial());
    for (const QLabel* label : View(d)->findChildren<QLabel*>())
      if (label->isVisible()) notes << label->text();
    d.reject();
  });
  platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::English);
  EXPECT_EQ(caption, std::optional<QString>(QStringLiteral("正在读取文件夹")));
  EXPECT_EQ(notes, QStringList{QStringLiteral("读取文件夹已中止：只列出了其中一部分。")});
}

// Ctrl+A and Shift+Delete in a folder of 100,000 files, answered Yes: every name leaves the
// file-name field. The window's thread learns what went from the delete itself: no status
// call for a file.
TEST_F(SelectFilenameLargeFolderTest, DeletingEverySelectedFileEmptiesTheFileNameField) {
  MakeFiles(big->path() + "/Doomed");
  CNvxSelectFilenameDlgCV dialog;
  Prepare(dialog);
  platform::prompt::ScriptedPrompt prompt;
  RunSelectFilename(dialog, [&](CNvxSelectFilenameDlgCV& d) {
    Ticker ticker(clock);
    ASSERT_TRUE(d.GetTree()->SetFolderPath(FolderPath("T:\\Doomed")));
    ASSERT_EQ(View(d)->GetListCtrl().GetItemCount(), kFiles);
    QAbstractItemView* list = View(d)->GetListCtrl().CurrentView();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    auto* field = qobject_cast<QLineEdit*>(d.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_FILENAME));
    ASSERT_TRUE(field->text().startsWith("\"p")) << "the field names the selected files";
    prompt.queue(platform::prompt::Answer::Yes);
    const NvxFolderReads before = NvxFolderReadsOnThisThread();
    QTest::keyClick(list, Qt::Key_Delete, Qt::ShiftModifier);
    ticker.timer.stop();
    EXPECT_EQ(NvxFolderReadsOnThisThread().statusCalls - before.statusCalls, 0u);
    EXPECT_EQ(View(d)->GetListCtrl().GetItemCount(), 0) << "the files went";
    EXPECT_EQ(field->text(), "");
    d.reject();
  });
}

}  // namespace
