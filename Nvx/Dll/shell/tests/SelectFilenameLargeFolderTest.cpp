// The file-name dialog on a folder of 100,000 files, run modally: the folder fills while a
// timer on the window's thread keeps firing, with a progress window whose Abort ends the
// filling; Ctrl+A then selects every file and names them in the file-name field.

#include <gtest/gtest.h>
#include <QTest>

#include "FolderTreeFixture.h"
#include "SelectFilenameRun.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/dialogs/NvxDialogProgress.h"
#include "Nvx/Dll/shell/NvxFolderContentView.h"
#include "Nvx/Dll/shell/NvxSelectFilenameDlgCV.h"
#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "platform/process/Clock.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

constexpr int kFiles = 100000;

// The big folder, made once for the suite: T:\Big, and T:\Empty beside it.
class SelectFilenameLargeFolderTest : public FolderTreeFixture {
 protected:
  static void SetUpTestSuite() {
    big = std::make_unique<testsupport::TempDir>();
    std::filesystem::create_directories(big->path() + "/Big");
    std::filesystem::create_directories(big->path() + "/Empty");
    for (int n = 0; n < kFiles; ++n) {
      const int fd = ::open((big->path() + "/Big/p" + std::to_string(n) + ".tesk").c_str(), O_WRONLY | O_CREAT, 0600);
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
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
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
    bool aborted = false;
    Ticker ticker(clock, [&] {
      CNvxDialogProgress* progress = Progress();
      if (aborted || !progress || !progress->AbortButton()) return;
      aborted = true;
      QTest::mouseClick(progress->AbortButton()->widget(), Qt::LeftButton);
    });
    d.GetTree()->SetFolderPath(FolderPath("T:\\Big"));
    ticker.timer.stop();
    ASSERT_TRUE(aborted) << "Abort was offered";
    EXPECT_LT(View(d)->GetListCtrl().GetItemCount(), kFiles) << "the filling ended at Abort";
    EXPECT_EQ(Progress(), nullptr);
    ASSERT_TRUE(d.GetTree()->SetFolderPath(FolderPath("T:\\Empty"))) << "the dialog goes on";
    EXPECT_EQ(View(d)->GetListCtrl().GetItemCount(), 0);
    d.reject();
  });
}

}  // namespace
