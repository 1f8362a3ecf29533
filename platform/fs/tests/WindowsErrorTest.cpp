/*
 * Pins the Windows error numbers given for errno values and the English texts given for such
 * numbers.
 */
#include "platform/fs/WindowsError.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using namespace platform::fs;

TEST(WindowsErrorTest, ErrnoValuesMapToTheWindowsCodesCallersCompare) {
  // Several errno values may share a code, as EACCES and EPERM both give 5, so a code does not
  // lead back to one errno.
  const struct {
    int errnoValue;
    std::uint32_t code;
  } cases[] = {
      {0, 0},        {ENOENT, 2},  {ENOTDIR, 3},   {EMFILE, 4},   {EACCES, 5},   {EPERM, 5},
      {EBADF, 6},    {ENOMEM, 8},  {EROFS, 19},    {ENOSPC, 112}, {EFBIG, 112},  {EEXIST, 183},
      {EINVAL, 87},  {EPIPE, 109}, {ENAMETOOLONG, 206}, {ENOTEMPTY, 145}, {EILSEQ, 123}, {EXDEV, 17},   {ECHILD, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.code, windowsErrorFromErrno(c.errnoValue)) << c.errnoValue;
}

TEST(WindowsErrorTest, TextsComeFromTheSystemOrTheNetworkTable) {
  EXPECT_EQ("The system cannot find the file specified.", windowsErrorText(2));
  EXPECT_EQ("Access is denied.", windowsErrorText(5));
  // Neither lookup falls back on the other: 2250 has only a network text and 5 only a system one.
  // A number without a text gives an empty string.
  EXPECT_EQ("", windowsErrorText(2250));
  EXPECT_EQ("This network connection does not exist.", windowsNetworkErrorText(2250));
  EXPECT_EQ("", windowsNetworkErrorText(5));
  EXPECT_EQ("", windowsErrorText(0xDEAD));
  EXPECT_EQ("", windowsNetworkErrorText(2999));
}

}  // namespace
