/*
 * Checks what removeFile takes away and what it refuses: a file or a link goes, while a missing
 * path, a folder and a file held open give an error code. Each case prepares x.dbd in a fresh
 * TempDir, calls removeFile once, then looks at the code, the message and what still stands.
 */
#include "platform/fs/RemoveFile.h"

#include "platform/fs/OpenFiles.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform::fs {
namespace {

namespace stdfs = std::filesystem;

// symlink_status looks at the link itself, so a link whose target is gone still counts as
// standing; asking by the path alone would follow it and answer false.
bool exists(const std::string& path) { return stdfs::exists(stdfs::symlink_status(path)); }

// What stands at x.dbd, whether removeFile takes it away, and what stays of the rest.
TEST(RemoveFile, RemovesAFileOrALinkNobodyHoldsAndNothingElse) {
  const struct {
    const char* what;
    std::function<void(testsupport::TempDir&)> place;
    int refusal;  // 0: removed
  } cases[] = {
      {"a file", [](testsupport::TempDir& d) { d.write("x.dbd", "x"); }, 0},
      {"a link to a file, removed itself",
       [](testsupport::TempDir& d) { stdfs::create_symlink(d.write("named.dbd", "keep"), d.file("x.dbd")); }, 0},
      {"nothing", [](testsupport::TempDir&) {}, ENOENT},
      {"a folder", [](testsupport::TempDir& d) { d.write("x.dbd/inner.dbf", "keep"); }, EISDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    c.place(dir);
    const Result removed = removeFile(dir.file("x.dbd"));
    EXPECT_EQ(removed.code, c.refusal) << removed.error;
    // Of the refusals only EISDIR leaves something at the name; with ENOENT nothing stood there
    // before.
    EXPECT_EQ(exists(dir.file("x.dbd")), c.refusal == EISDIR);
    if (c.refusal != 0) EXPECT_NE(removed.error.find("cannot remove " + dir.file("x.dbd")), std::string::npos);
    if (exists(dir.file("named.dbd"))) EXPECT_EQ(dir.read("named.dbd"), "keep");
    if (exists(dir.file("x.dbd/inner.dbf"))) EXPECT_EQ(dir.read("x.dbd/inner.dbf"), "keep");
  }
}

// A file this or another program holds stays, as Windows refuses to delete an open file.
TEST(RemoveFile, AHeldFileStays) {
  for (const bool here : {true, false}) {
    SCOPED_TRACE(here ? "this program" : "another program");
    testsupport::TempDir dir;
    const std::string file = dir.write("x.dbd", "held");
    // Both holders are declared outside the if, so the chosen one outlives it and still holds the
    // file while removeFile runs.
    std::optional<OpenFile> open;
    std::optional<testing::HeldByAnotherProgram> there;
    if (here)
      open.emplace(file);
    else
      there.emplace(file);
    const Result removed = removeFile(file);
    EXPECT_EQ(removed.code, EBUSY) << removed.error;
    // The code is EBUSY for both holders, so only the message tells them apart.
    EXPECT_NE(removed.error.find(here ? "open in this program" : "open in another program"), std::string::npos);
    EXPECT_EQ(dir.read("x.dbd"), "held");
  }
}

}  // namespace
}  // namespace platform::fs
