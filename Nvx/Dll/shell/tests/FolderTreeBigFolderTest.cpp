// A folder of many files below watched folders that keep changing: the window's thread
// reads a few thousand of its entries at most, with no status call per entry, and a worker
// reads the rest; the folder shows that it has nothing to open.

#include "FolderTreeFixture.h"
#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "platform/fs/FileFromText.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

constexpr std::size_t kFiles = 30000;

TEST_F(FolderTreeFixture, AChangeAboveABigFolderOfFilesReadsItOnAWorker) {
  const std::string big = dir.path() + "/home/Top/Mid/Big";
  std::filesystem::create_directories(big);
  for (std::size_t n = 0; n < kFiles; ++n) {
    const int fd = ::open((big + "/p" + std::to_string(n) + ".tesk").c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd >= 0) ::close(fd);
  }
  ASSERT_TRUE(tree->DisplayFolders());
  ASSERT_TRUE(tree->SetFolderPath("\\::{MyComputer}\\C:\\Top\\Mid"));
  const HTREEITEM mid = tree->Items().GetSelectedItem();
  ASSERT_TRUE(tree->Expand(mid, TVE_EXPAND));
  const HTREEITEM top = tree->Items().GetParentItem(mid);
  const HTREEITEM bigItem = Child(mid, "Big");
  ASSERT_NE(bigItem, nullptr);
  ASSERT_TRUE(Until([&] { return !tree->Items().ItemHasChildren(bigItem); })) << "the worker found nothing to open";

  const NvxFolderReads before = NvxFolderReadsOnThisThread();
  for (const char* name : {"Later1", "Later2", "Later3"})
    ASSERT_EQ(::mkdir((dir.path() + "/home/Top/" + name).c_str(), 0700), 0);
  ASSERT_TRUE(Until([&] { return Child(top, "Later3") != nullptr; }));
  const NvxFolderReads after = NvxFolderReadsOnThisThread();
  EXPECT_EQ(after.statusCalls, before.statusCalls) << "no status call per entry on the window's thread";
  EXPECT_LT(after.entries - before.entries, kFiles / 2) << "the big folder was not read whole on the window's thread";
  EXPECT_FALSE(tree->Items().ItemHasChildren(bigItem)) << "and still offers nothing to open";
}

// Expanding a folder resolves its path once: its subfolders (half of them named in GBK bytes)
// are the folder's path and their own bytes, so 10 subfolders and 200 cost the same resolves.
TEST_F(FolderTreeFixture, ExpandingAFolderResolvesItOnceWhateverItsSubfolders) {
  std::vector<std::size_t> resolves;
  for (const int count : {10, 200}) {
    const std::string folder = "Subs" + std::to_string(count);
    for (int n = 0; n < count; ++n) {
      const std::string name = n % 2 == 0 ? "\xB2\xE2\xC1\xBF" + std::to_string(n) : "d" + std::to_string(n);
      std::filesystem::create_directories(dir.path() + "/home/" + folder + "/" + name + "/inner");
    }
    ASSERT_TRUE(tree->DisplayFolders());
    ASSERT_TRUE(tree->SetFolderPath("\\::{MyComputer}\\C:\\" + folder));
    const HTREEITEM item = tree->Items().GetSelectedItem();
    const std::size_t before = platform::fs::wholeTextResolves();
    ASSERT_TRUE(tree->Expand(item, TVE_EXPAND));
    resolves.push_back(platform::fs::wholeTextResolves() - before);
    ASSERT_EQ(tree->Items().Children(item).size(), static_cast<std::size_t>(count));
    for (HTREEITEM child : tree->Items().Children(item))
      EXPECT_TRUE(tree->Items().ItemHasChildren(child)) << tree->Items().GetItemText(child) << " offers its inner folder";
  }
  EXPECT_EQ(resolves[0], resolves[1]) << "each subfolder's path was resolved again";
}

}  // namespace
