/*
 * Runs checks through runUnprivileged and reads back the text they return, where an empty string
 * means success. One check tries a 0600 file and a handed-over one; the others return a message or
 * throw, and both must arrive as failures.
 */
#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace {

TEST(Unprivileged, TheCheckRunsWithoutTheRightsOfRoot) {
  testsupport::TempDir dir;
  const std::string secret = dir.write("secret.tesk", "root only");
  const std::string shared = dir.write("shared/job.tesk", "anyone");
  std::string why;
  ASSERT_TRUE(testsupport::handOverToUnprivileged(dir.file("shared"), &why)) << why;
  // Others need search permission on the parent folder too, or the handed-over file in it could
  // not be reached whatever its own rights.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  if (::geteuid() == 0) ASSERT_EQ(::chown(secret.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  const testsupport::UnprivilegedRun run = testsupport::runUnprivileged([&] {
    std::string failures;
    if (::geteuid() == 0) failures += "still root; ";
    const int fd = ::open(secret.c_str(), O_RDONLY);
    if (fd >= 0) {
      ::close(fd);
      if (::getuid() != 0) failures += "read a file only its owner may read; ";
    }
    // access goes by the real user ID, while the open above goes by the effective one, so the
    // check exercises both identities.
    if (::access(shared.c_str(), W_OK) != 0) failures += "cannot write what was handed over; ";
    return failures;
  });
  if (!run.ran) GTEST_SKIP() << "no unprivileged user";
  EXPECT_EQ(run.failures, "");
}

TEST(Unprivileged, FailuresAndCrashesOfTheCheckReachTheTest) {
  const testsupport::UnprivilegedRun failed = testsupport::runUnprivileged([] { return std::string("found this"); });
  if (!failed.ran) GTEST_SKIP() << "no unprivileged user";
  EXPECT_EQ(failed.failures, "found this");
  const testsupport::UnprivilegedRun threw =
      testsupport::runUnprivileged([]() -> std::string { throw std::runtime_error("bad"); });
  EXPECT_EQ(threw.failures, "the check threw: bad");
}

}  // namespace
