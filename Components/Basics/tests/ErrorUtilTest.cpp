/*
 * Checks the error store that each thread has to itself, and the classification of free disk space
 * with its memory of earlier states. The disk test is one long sequence on a single CDiskSpace:
 * each check changes the state that the next one reports as previous, so its steps cannot be
 * reordered.
 */
#include "Components/Basics/DiskSpace.h"
#include "Components/Basics/ErrorUtil.h"
#include "platform/strings/StringTable.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

namespace {

TEST(ErrorUtil, LastErrorsBelongToTheirThread) {
  CString text = "x";
  // The text and codes start with leftovers, so the test shows that GetLast clears its outputs
  // even when it returns false. Joining the thread first makes it sound to read them here.
  std::uint32_t code1 = 9, code2 = 9;
  std::thread fresh([&] { EXPECT_FALSE(CErrorUtil::GetLast(text, &code1, &code2)); });
  fresh.join();
  EXPECT_EQ(text, "");
  EXPECT_EQ(code1, 0u);
  EXPECT_EQ(code2, 0u);

  CErrorUtil::SetLast("cannot open job.tesk", 2, 17);
  std::thread other([] {
    CString seen;
    EXPECT_FALSE(CErrorUtil::GetLast(seen, nullptr, nullptr));
  });
  other.join();
  // Either code pointer may be null, and reading does not use up the error: the next call still
  // finds it.
  EXPECT_TRUE(CErrorUtil::GetLast(text, &code1, nullptr));
  EXPECT_EQ(text, "cannot open job.tesk");
  EXPECT_EQ(code1, 2u);
  EXPECT_TRUE(CErrorUtil::GetLast(text, nullptr, &code2));
  EXPECT_EQ(code2, 17u);

  // The entries, table and module are static so that they outlive the test, since nothing here
  // unregisters the table. The module finds its texts through the name it shares with the table.
  static const platform::strings::StringEntry entries[] = {{101, "Port busy"}};
  static const platform::strings::StringTable table("BasicsErrorTest", entries);
  platform::strings::registerTable(table);
  static const ModuleInstance module{"BasicsErrorTest", {}};
  CErrorUtil::SetLastByRes(&module, 101, 3, 4);
  EXPECT_TRUE(CErrorUtil::GetLast(text, &code1, &code2));
  EXPECT_EQ(text, "Port busy");
  EXPECT_EQ(code1, 3u);
}

TEST(DiskSpace, LimitsClassifyTheFreeSpaceAndStatesAreRemembered) {
  testsupport::TempDir dir;
  CDiskSpace space;
  space.SetGeneralDefaultLowLimit(1000);
  // With no minimum set, it follows as half the low limit: 1000 gives 500. An explicit minimum of
  // 800 then leaves the low limit alone.
  EXPECT_EQ(space.GetMinLimit(), 500u);
  space.SetGeneralDefaultMinLimit(800);
  EXPECT_EQ(space.GetLowLimit(), 1000u);

  constexpr std::uint64_t kAll = std::numeric_limits<std::uint64_t>::max();
  struct Step {
    std::uint64_t low;
    std::uint64_t min;
    CDiskSpace::StateType state;
    CDiskSpace::StateType previous;
  };
  // The limits 0 and the largest 64-bit value force each state whatever the real disk has free.
  const Step steps[] = {
      {0, 0, CDiskSpace::SpaceOk, CDiskSpace::SpaceNoState},
      {kAll, 0, CDiskSpace::SpaceLow, CDiskSpace::SpaceOk},
      {kAll, kAll, CDiskSpace::SpaceCritical, CDiskSpace::SpaceLow},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.state);
    space.SetGeneralDefaultLowLimit(s.low);
    space.SetGeneralDefaultMinLimit(s.min);
    CString disk;
    std::uint64_t total = 0, freeBytes = 0;
    CDiskSpace::StateType previous = CDiskSpace::SpaceUnknown;
    EXPECT_EQ(space.CheckState(dir.path().c_str(), &disk, &total, &freeBytes, &previous), s.state);
    EXPECT_EQ(previous, s.previous);
    EXPECT_FALSE(disk.empty());
    EXPECT_GE(total, freeBytes);
  }
  space.SetGeneralDefaultLowLimit(0);
  space.SetGeneralDefaultMinLimit(0);
  // The limits are back at 0, but GetLastState does not measure again: it returns the remembered
  // critical state, even for a path on that disk that does not exist.
  EXPECT_EQ(space.GetLastState(dir.file("not-yet-there").c_str()), CDiskSpace::SpaceCritical);

  CDiskSpace::StateType previous = CDiskSpace::SpaceOk;
  // An empty path leaves the caller's previous state and the remembered one unchanged.
  EXPECT_EQ(space.CheckState("", nullptr, nullptr, nullptr, &previous), CDiskSpace::SpaceUnknown);
  EXPECT_EQ(previous, CDiskSpace::SpaceOk);
  EXPECT_EQ(space.GetLastState(dir.path().c_str()), CDiskSpace::SpaceCritical);
  // A file still to be written, in a folder still to be made, is on a known disk.
  EXPECT_EQ(space.CheckState(dir.file("new/out.08o").c_str(), nullptr, nullptr, nullptr, &previous),
            CDiskSpace::SpaceOk);
  EXPECT_EQ(previous, CDiskSpace::SpaceCritical);
  EXPECT_NE(CDiskSpaceUtil::CheckState(dir.path().c_str()), CDiskSpace::SpaceUnknown);
}

}  // namespace
