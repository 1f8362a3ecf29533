// Two editors sharing one pool.dat: each change is applied to the file as it is now, under
// the lock beside it, so neither editor's additions, replacements or deletions are lost,
// whether the editors take turns or write at the same moment from two processes.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "format/engine/FormatStringPool.h"
#include "format/engine/tests/PoolLockHolder.h"
#include "tools/testsupport/TestSupport.h"

namespace format {
namespace {

std::unique_ptr<FrtFormatString> Pooled(const std::string& name, const std::string& text) {
  auto string = std::make_unique<FrtFormatString>();
  string->SetDescriptions({name, "", "Dralo", "Sunday, December 13, 2026", "OstraD_Basic"});
  string->SetKey({1, 1, 10, 0});
  string->SetText(text);
  return string;
}

// Name -> text of every string in the file.
std::map<std::string, std::string> FileContent(const std::string& path) {
  CFormatStringPool pool(path);
  EXPECT_EQ(pool.Load(), 1) << pool.GetLastError();
  std::map<std::string, std::string> content;
  for (int i = 0; i < pool.GetCount(); ++i) {
    const FrtFormatString* string = pool.GetNext();
    content[string->GetDescriptions()[0]] = string->Text();
  }
  return content;
}

TEST(PoolSharing, EditorsTakingTurnsKeepEachOthersChanges) {
  testsupport::TempDir dir;
  const std::string path = dir.file("pool.dat");
  CFormatStringPool a(path), b(path);
  ASSERT_EQ(a.Load(), 1);
  ASSERT_EQ(b.Load(), 1);

  a.Add(Pooled("a1", "%8.3lf"));
  ASSERT_EQ(a.Save(), 1);
  EXPECT_EQ(a.Refresh(), CFormatStringPool::RefreshResult::Unchanged) << "nobody else wrote";
  b.Add(Pooled("b1", "%s"));
  ASSERT_EQ(b.Save(), 1) << b.GetLastError();
  EXPECT_EQ(FileContent(path), (std::map<std::string, std::string>{{"a1", "%8.3lf"}, {"b1", "%s"}}));
  FrtFormatString* seen = nullptr;
  EXPECT_EQ(b.Get("a1", seen), 1) << "after saving, an editor shows the pool as it is";

  EXPECT_EQ(a.Refresh(), CFormatStringPool::RefreshResult::Changed);
  EXPECT_EQ(a.Get("b1", seen), 1) << "an editor that finds the pool changed shows the current pool";

  ASSERT_EQ(b.Remove("a1"), 1);
  ASSERT_EQ(b.Save(), 1);
  a.Add(Pooled("a2", "%d"));
  ASSERT_EQ(a.Save(), 1);
  EXPECT_EQ(a.Get("a1", seen), 3) << "the other editor's deletion is not undone";

  a.Add(Pooled("b1", "%-12s"));
  ASSERT_EQ(a.Save(), 1);
  b.Add(Pooled("b2", "%x"));
  ASSERT_EQ(b.Save(), 1);
  // A change made in place to a pooled string's texts travels as a replacement.
  FrtFormatString* mine = nullptr;
  ASSERT_EQ(b.Get("a2", mine), 1);
  FrtFormatString::Descriptions texts = mine->GetDescriptions();
  texts[1] = "levelling";
  mine->SetDescriptions(texts);
  b.SetModified("a2");
  EXPECT_EQ(a.Remove("b2"), 3) << "not seen yet";
  EXPECT_EQ(a.Refresh(), CFormatStringPool::RefreshResult::Changed);
  ASSERT_EQ(a.Remove("b2"), 1);
  ASSERT_EQ(a.Save(), 1);
  ASSERT_EQ(b.Save(), 1);

  EXPECT_EQ(FileContent(path), (std::map<std::string, std::string>{{"a2", "%d"}, {"b1", "%-12s"}}));
  CFormatStringPool check(path);
  ASSERT_EQ(check.Load(), 1);
  ASSERT_EQ(check.Get("a2", seen), 1);
  EXPECT_EQ(seen->GetDescriptions()[1], "levelling");
}

// Another editor holds the pool's lock (a process stopped half-way through a save): a
// refresh does not wait for it, says why it could not read the pool and keeps the pool as it
// was; once the lock is free the refresh reads what the other editor wrote.
TEST(PoolSharing, ARefreshNeverWaitsForAnotherEditorsLock) {
  testsupport::TempDir dir;
  const std::string path = dir.file("pool.dat");
  CFormatStringPool a(path);
  a.Add(Pooled("a1", "%d"));
  ASSERT_EQ(a.Save(), 1);
  {
    CFormatStringPool b(path);
    ASSERT_EQ(b.Load(), 1);
    b.Add(Pooled("b1", "%s"));
    ASSERT_EQ(b.Save(), 1);
  }
  test::PoolLockHolder holder(path);
  ASSERT_TRUE(holder.holds());
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(a.Refresh(), CFormatStringPool::RefreshResult::Unreadable);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << "it waited for the lock";
  EXPECT_NE(a.GetLastError().find("pool.dat"), std::string::npos) << a.GetLastError();
  EXPECT_NE(a.GetLastError().find("held by another program"), std::string::npos) << a.GetLastError();
  EXPECT_EQ(a.GetCount(), 1) << "the pool is kept as it was";
  holder.release();
  EXPECT_EQ(a.Refresh(), CFormatStringPool::RefreshResult::Changed);
  EXPECT_EQ(a.GetCount(), 2);
}

// One editor process: adds "<who>-0".."<who>-39", saving after each; on the way deletes
// one shared string and replaces another. Exits 0 when every save succeeded.
[[noreturn]] void EditorProcess(const std::string& path, const std::string& who, const std::string& removes,
                                const std::string& replaces, int startPipe) {
  CFormatStringPool pool(path);
  int failures = pool.Load() == 1 ? 0 : 1;
  char go = 0;
  if (::read(startPipe, &go, 1) != 1) ::_exit(3);
  for (int i = 0; i < 40; ++i) {
    pool.Add(Pooled(who + "-" + std::to_string(i), who));
    if (i == 10) pool.Remove(removes);
    if (i == 20) pool.Add(Pooled(replaces, "by " + who));
    failures += pool.Save() != 1;
  }
  ::_exit(failures == 0 ? 0 : 2);
}

TEST(PoolSharing, TwoProcessesWritingAtOnceEndWithExactlyTheUnion) {
  testsupport::TempDir dir;
  const std::string path = dir.file("pool.dat");
  {
    CFormatStringPool initial(path);
    for (const char* name : {"shared-1", "shared-2", "shared-3", "shared-4", "kept"}) initial.Add(Pooled(name, "old"));
    ASSERT_EQ(initial.Save(), 1);
  }
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  pid_t editors[2];
  const char* who[2] = {"A", "B"};
  for (int e = 0; e < 2; ++e) {
    editors[e] = ::fork();
    ASSERT_GE(editors[e], 0);
    if (editors[e] == 0) {
      ::close(start[1]);
      EditorProcess(path, who[e], e == 0 ? "shared-1" : "shared-2", e == 0 ? "shared-3" : "shared-4", start[0]);
    }
  }
  ::close(start[0]);
  ASSERT_EQ(::write(start[1], "gg", 2), 2);  // both start at the same moment
  ::close(start[1]);
  for (const pid_t editor : editors) {
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::waitpid(editor, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(editor, SIGKILL);
        ::waitpid(editor, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "editor " << editor << " status " << status;
  }

  std::map<std::string, std::string> expected = {{"shared-3", "by A"}, {"shared-4", "by B"}, {"kept", "old"}};
  for (int i = 0; i < 40; ++i) {
    expected["A-" + std::to_string(i)] = "A";
    expected["B-" + std::to_string(i)] = "B";
  }
  EXPECT_EQ(FileContent(path), expected);
}

}  // namespace
}  // namespace format
