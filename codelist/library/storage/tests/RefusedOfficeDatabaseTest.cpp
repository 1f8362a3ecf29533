// An office database that refuses the attach leaves the manager without a storage: every
// operation that needs one fails with the database message instead of going on.
#include "StorageFixture.h"

#include "codelist/library/storage/CLDBInterface.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

constexpr char kChildMark[] = "TERRAK_KDR_REFUSED_ATTACH_CHILD";

class RefusedOfficeDatabase : public kdrtest::StorageTest {};

// The attach happens once per process, so the check runs in a fresh copy of this program.
TEST_F(RefusedOfficeDatabase, LeavesNoStorageAndEveryOperationSaysSo) {
  if (std::getenv(kChildMark) == nullptr) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      setenv(kChildMark, "1", 1);
      execl("/proc/self/exe", "kdr003_storage_tests", "--gtest_filter=RefusedOfficeDatabase.*", nullptr);
      _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    return;
  }
  // A program without a module name cannot attach.
  InstallCodelistDatabaseStorage(orvik::CApplicationInfo{"", "Terrak\\Gradia"});
  auto m = newManager();
  EXPECT_EQ(kdrtest::thrownId([&] { m->LoadAllCodelist(true); }), 180);
  m->AddCodelist("Roads");
  m->SetCurrentCodelist("Roads");
  m->UpdateCurrentCodelistDBName(folderText());
  EXPECT_EQ(kdrtest::thrownId([&] { m->SaveCurrentCodelist(); }), 180);
  EXPECT_TRUE(m->IsCurrentCodelistNew());
  EXPECT_FALSE(m->LoadSelectedCodelist(fileText("Roads.crf")));
  ASSERT_FALSE(prompt_.shown().empty());
  EXPECT_EQ(prompt_.shown().back().text, "An error encountered in database.");
  EXPECT_FALSE(m->IsStorageAttached());
}

}  // namespace
