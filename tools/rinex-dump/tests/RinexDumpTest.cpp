/*
 * Checks the lines of dumpRinexFiles for an observation and a navigation file opened together, and
 * the status for a file that does not exist.
 */
#include "tools/rinex-dump/RinexDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string kGnss = std::string(TERRAK_TESTDATA_DIR) + "/gnss/";

// A line shorter than the prefix does not match, since compare then sees unequal lengths.
std::size_t countStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.compare(0, prefix.size(), prefix) == 0;
  }));
}

TEST(RinexDump, ObservationAndNavigationFiles) {
  const auto lines = rinexdump::dumpRinexFiles({kGnss + "obs/delf0010.21o", kGnss + "nav/cbw10010.21n"});
  // Stops the test here if there are too few lines, because the checks below index up to 4.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines.back(), "status 0");
  EXPECT_EQ(lines[0], "header 1 version 2 marker DELFT-16");
  EXPECT_EQ(lines[2], "types L1 L2 C1 P2 P1 S1 S2");
  EXPECT_EQ(lines[3], "epoch 2021 01 01 00 00 00.0000000 flag 0 motion 0 clock 0.000000000 satellites 20");
  EXPECT_EQ(lines[4],
            "obs G07 126298057.858 0 6 98414080.647 4 3 24033720.416 0 0 24033721.351 0 0 24033719.353 0 0 "
            "40.000 0 0 22.000 4 0");
  EXPECT_EQ(countStarting(lines, "epoch "), 105u);
  EXPECT_EQ(countStarting(lines, "nav "), 187u);
  // An error line would follow the status line, so this agrees with the check of the last line.
  EXPECT_EQ(countStarting(lines, "error "), 0u);
}

TEST(RinexDump, FailureIsPrinted) {
  const auto lines = rinexdump::dumpRinexFiles({kGnss + "obs/no-such-file.21o"});
  EXPECT_EQ(lines.back(), "status 1");
}

}  // namespace
