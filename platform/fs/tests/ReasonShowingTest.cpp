#include "platform/fs/DiskFile.h"

#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::fs {
namespace {

// Every place the machine path stands in a reason reads as shown, also where the shown form
// holds the machine path itself; nothing else of the reason changes.
TEST(ReasonShowing, EachPlaceThePathStandsReadsAsShown) {
  const struct {
    const char* reason;
    const char* native;
    const char* shown;
    const char* expected;
  } cases[] = {
      {"cannot write /m/a.txt: No space left on device", "/m/a.txt", "C:\\a.txt",
       "cannot write C:\\a.txt: No space left on device"},
      {"cannot move /m/a.txt to /m/a.txt: busy", "/m/a.txt", "C:\\a.txt", "cannot move C:\\a.txt to C:\\a.txt: busy"},
      {"cannot read /m: denied", "/m", "/m/shown", "cannot read /m/shown: denied"},
      {"cannot read /m/a.txt: denied", "", "C:\\", "cannot read /m/a.txt: denied"},
      {"cannot read /n/b.txt: denied", "/m/a.txt", "C:\\a.txt", "cannot read /n/b.txt: denied"},
  };
  for (const auto& c : cases) EXPECT_EQ(reasonShowing(c.reason, c.native, c.shown), c.expected) << c.reason;
}

TEST(ReasonShowing, APathReadsInItsDriveForm) {
  testsupport::TempDir dir;
  const ScopedDrive drive('D', dir.path());
  const std::string file = dir.file("a.ipt");
  EXPECT_EQ(reasonShowing("cannot read " + file + ": Permission denied", file), "cannot read D:\\a.ipt: Permission denied");
}

}  // namespace
}  // namespace platform::fs
